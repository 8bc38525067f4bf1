/*
 * Draws a line by stretching a small tinted picture instead of painting a new one. The setters
 * store their value and call refresh(), which derives the scale from axis, length and thickness,
 * so a change needs no redrawing.
 */
#include "kite/addons/ui/KtUILine.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

std::string toString(LineAxis axis) {
  return std::string(vellum::core::EnumInfo<LineAxis>::typeName) + "." +
         vellum::core::Enum<LineAxis>::toString(axis);
}

void KtUILine::init(int32_t x, int32_t y, std::optional<LineAxis> axis_, double length_,
                    double thickness_, uint32_t color) {
  KtUISprite::init(x, y);
  // White takes on the tint colour unchanged.
  makeGraphic(2, 2, 0xFFFFFFFFu);
  set_color(color);
  set_axis(axis_);
  set_length(length_);
  set_thickness(thickness_);
}

std::optional<LineAxis> KtUILine::set_axis(std::optional<LineAxis> value) {
  axis = value;
  refresh();
  return value;
}

double KtUILine::set_length(double value) {
  length = value;
  refresh();
  return value;
}

double KtUILine::set_thickness(double value) {
  thickness = value;
  refresh();
  return value;
}

// The picture is 2 pixels wide and high, hence the 0.5: length 100 gives scale 50. An unset axis
// counts as vertical.
void KtUILine::refresh() {
  if (axis == LineAxis::HORIZONTAL)
    scale->set(length * 0.5, thickness * 0.5);
  else
    scale->set(thickness * 0.5, length * 0.5);
  updateHitbox();
}

void KtUILine::resize(double width, double height) {
  // Length follows the axis, so a vertical line takes it from the height.
  if (axis == LineAxis::HORIZONTAL) {
    set_length(width);
    set_thickness(height);
  } else {
    set_length(height);
    set_thickness(width);
  }
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUILine, "kite.addons.ui.KtUILine",
                    kite::addons::ui::KtUISprite) {
  c.property("length", &KtUILine::length, &KtUILine::set_length)
      .property("thickness", &KtUILine::thickness, &KtUILine::set_thickness)
      .method("refresh", &KtUILine::refresh)
      .constructor();
}
