#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class BorderDef;
class FontDef;

// How a tooltip box looks. Shared by reference and changed in place, so the layout that built
// it, the tooltip manager and the box see one record. Every field may be absent (an empty
// optional or a null reference); a numeric field also counts as absent while it is negative.
// Colours are ARGB held as signed 32-bit values. `KtUITooltip::styleFix` completes a record.
class TooltipStyle : public vellum::core::Object {
  VELLUM_CLASS(TooltipStyle)
 public:
  void init() {}

  vellum::core::Ref<FontDef> titleFormat;
  vellum::core::Ref<FontDef> bodyFormat;
  vellum::core::Ref<BorderDef> titleBorder;
  vellum::core::Ref<BorderDef> bodyBorder;
  vellum::core::Ref<kite::math::KtPoint> titleOffset;
  vellum::core::Ref<kite::math::KtPoint> bodyOffset;
  std::optional<double> titleWidth = -1;
  std::optional<double> bodyWidth = -1;
  std::optional<int32_t> background;
  std::optional<double> borderSize = -1;
  std::optional<int32_t> borderColor;
  std::optional<std::string> arrow;
  std::optional<bool> autoSizeVertical;
  std::optional<bool> autoSizeHorizontal;
  std::optional<double> leftPadding = -1;
  std::optional<double> rightPadding = -1;
  std::optional<double> topPadding = -1;
  std::optional<double> bottomPadding = -1;

  // Absent, or negative.
  static bool missing(const std::optional<double>& value) { return !value || *value < 0; }
};

}  // namespace kite::addons::ui
