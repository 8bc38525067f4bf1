/*
 * Applies, combines and converts colour transforms on straight ARGB values.
 */
#include "vellum/geom/ColorTransform.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Num.h"

namespace vellum::geom {

namespace {
uint32_t channel(uint32_t v, double mul, double off) {
  // The fraction is dropped, not rounded: 255 at multiplier 0.5 gives 127. The range checks come
  // before the cast, which is undefined for values that do not fit.
  double r = v * mul + off;
  if (!(r > 0)) return 0;  // also NaN
  if (r >= 255) return 255;
  return static_cast<uint32_t>(r);
}
}  // namespace

uint32_t ColorTransform::get_color() const {
  auto c = [](double v) { return static_cast<uint32_t>(vellum::core::Num::toInt(v)) & 0xFF; };
  return (c(redOffset) << 16) | (c(greenOffset) << 8) | c(blueOffset);
}

void ColorTransform::set_color(uint32_t rgb) {
  // With the multipliers at 0, apply gives every pixel this colour; the alpha settings are left
  // alone.
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

void ColorTransform::concat(const ColorTransform& s) {
  // Offsets go first, while the multipliers are still unchanged, so passing the transform itself
  // works. Nothing is clamped in between: +100 followed by -100 leaves 200 at 200, whereas two
  // separate apply calls give 155.
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
  uint32_t a = channel(argb >> 24, alphaMultiplier, alphaOffset);
  uint32_t r = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
  uint32_t g = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
  uint32_t b = channel(argb & 0xFF, blueMultiplier, blueOffset);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace vellum::geom
