#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kite/addons/display/shapes/KtShapeType.h"

namespace com::corvanta::vexil::enums {

// The shape of an area: a range, a splash, an attack zone. Its codes do not follow the
// declaration order (DOUBLE_CIRCLE is 6).
struct ZoneShape {
  using KtShapeType = kite::addons::display::shapes::KtShapeType;

  static constexpr std::string_view CIRCLE = "circle";
  static constexpr std::string_view DOUBLE_CIRCLE = "double_circle";
  static constexpr std::string_view DONUT = "donut";
  static constexpr std::string_view SQUARE = "square";
  static constexpr std::string_view SQUARE_DONUT = "square_donut";
  static constexpr std::string_view CROSS = "cross";
  static constexpr std::string_view POINT = "point";
  static constexpr std::string_view UNKNOWN = "unknown";

  // Lower-folded; "box" is a square; UNKNOWN for any other text.
  static std::string _new(std::optional<std::string_view> text);
  static std::string fromString(std::optional<std::string_view> text) { return _new(text); }
  static std::string fromInt(int32_t code);
  // These match the canonical texts exactly: a text taken over unparsed ("Circle") is no
  // shape, -1 and UNKNOWN.
  static int32_t toInt(std::string_view shape);
  static std::string toUpperCase(std::string_view shape);
  static KtShapeType toKtShapeType(std::string_view shape);
  static std::string fromKtShapeType(KtShapeType kind);
};

}  // namespace com::corvanta::vexil::enums
