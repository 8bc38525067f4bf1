#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kite/addons/ui/KtUISprite.h"
#include "vellum/core/Enum.h"

namespace kite::addons::ui {

// Which way a line runs: a horizontal line's length is its width, a vertical one's its height.
enum class LineAxis { HORIZONTAL, VERTICAL };

// "LineAxis." and the name.
std::string toString(LineAxis axis);

// A solid horizontal or vertical line: the cache's shared white 2 × 2 bitmap stretched to
// length × thickness and tinted with the sprite's colour.
class KtUILine : public KtUISprite {
  VELLUM_CLASS(KtUILine)
 public:
  void init(int32_t x = 0, int32_t y = 0, std::optional<LineAxis> axis = LineAxis::HORIZONTAL,
            double length = 10, double thickness = 1, uint32_t color = 0xFFFFFFFFu);

  // None draws as vertical.
  std::optional<LineAxis> axis = LineAxis::HORIZONTAL;
  double length = 10;
  double thickness = 1;

  virtual std::optional<LineAxis> set_axis(std::optional<LineAxis> value);
  virtual double set_length(double value);
  virtual double set_thickness(double value);
  virtual void refresh();
  // Length and thickness from the box; the sprite's ratio and resize point do not apply.
  void resize(double width, double height) override;
};

}  // namespace kite::addons::ui

template <>
struct vellum::core::EnumInfo<kite::addons::ui::LineAxis> {
  static constexpr std::string_view typeName = "LineAxis";
  static constexpr std::array<EnumEntry<kite::addons::ui::LineAxis>, 2> entries{
      {{kite::addons::ui::LineAxis::HORIZONTAL, 0, "HORIZONTAL"},
       {kite::addons::ui::LineAxis::VERTICAL, 1, "VERTICAL"}}};
};
