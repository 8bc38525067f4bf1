#pragma once

#include <string>

#include "kite/addons/ui/FontDef.h"
#include "kite/text/KtText.h"
#include "vexil/effects/VEXILShapeDonut.h"

namespace com::corvanta::vexil {

// A ring (outer reach) around a filled disc (inner reach), each with its own outline, fill and
// a label centred on its circle's top edge.
class VEXILShapeDoubleCircle : public VEXILShapeDonut {
 public:
  using Font = vellum::core::Ref<kite::addons::ui::FontDef>;
  using Text = vellum::core::Ref<kite::text::KtText>;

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
  // Made by the first drawing.
  Text textOuter;
  Text textInner;
  // The inner disc's fill; fillColor fills the ring around it.
  uint32_t fillColor2 = 0;

  void destroy() override;
  void draw() override;
  double set_x(double value) override;
  double set_y(double value) override;
  void drawSpecificShape(const kite::math::KtMatrix* matrix = nullptr) override;
  // The ring's band, then the inner disc (the inner list keeps the two centre points added).
  void drawWedge(Points& inner, Points& outer) override;
  virtual LineStyle set_lineStyleInner(const LineStyle& value);
  virtual Font set_fontStyleInner(const Font& value);
  virtual Font set_fontStyleOuter(const Font& value);
  virtual std::string set_labelOuter(const std::string& value);
  virtual std::string set_labelInner(const std::string& value);
};

}  // namespace com::corvanta::vexil
