#pragma once

#include <string>

#include "kite/addons/ui/FontDef.h"
#include "vexil/VEXILShapeDonut.h"

namespace com::corvanta::vexil {

// A ring (outer reach) around a filled disc (inner reach), each with its own outline, fill and
// label. So far it keeps what it is made with; its drawing and labels come with the range rings.
class VEXILShapeDoubleCircle : public VEXILShapeDonut {
 public:
  using Font = vellum::core::Ref<kite::addons::ui::FontDef>;

  void init(double x, double y, double radiusOut, double radiusIn, const LineStyle& lineStyleOuter,
            const LineStyle& lineStyleInner, uint32_t fillColorInner, uint32_t fillColorOuter,
            const Font& fontStyleInner, const Font& fontStyleOuter,
            const std::string& labelOuter = std::string(),
            const std::string& labelInner = std::string());

  LineStyle lineStyleInner;
  Font fontStyleInner;
  Font fontStyleOuter;
  std::string labelOuter;
  std::string labelInner;
  // The inner disc's fill; fillColor fills the ring around it.
  uint32_t fillColor2 = 0;
};

}  // namespace com::corvanta::vexil
