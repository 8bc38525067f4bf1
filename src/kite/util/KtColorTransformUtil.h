#pragma once

#include <cstdint>

#include "vellum/geom/ColorTransform.h"

namespace kite::util {

// Sets a colour transform's multipliers or offsets in one call, and tells whether it changes
// colours at all so that render paths can skip colour work. The tests compare exactly; a NaN
// field counts as a change.
class KtColorTransformUtil {
 public:
  KtColorTransformUtil() = delete;

  static vellum::geom::ColorTransform& setMultipliers(vellum::geom::ColorTransform& transform,
                                                      double red, double green, double blue,
                                                      double alpha);
  static vellum::geom::ColorTransform& setOffsets(vellum::geom::ColorTransform& transform,
                                                  int32_t red, int32_t green, int32_t blue,
                                                  int32_t alpha);
  // Inline: every tile-mode draw asks.
  static bool hasRGBMultipliers(const vellum::geom::ColorTransform& transform) {
    return transform.redMultiplier != 1 || transform.greenMultiplier != 1 ||
           transform.blueMultiplier != 1;
  }
  static bool hasRGBAMultipliers(const vellum::geom::ColorTransform& transform) {
    return hasRGBMultipliers(transform) || transform.alphaMultiplier != 1;
  }
  static bool hasRGBOffsets(const vellum::geom::ColorTransform& transform) {
    return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
  }
  static bool hasRGBAOffsets(const vellum::geom::ColorTransform& transform) {
    return hasRGBOffsets(transform) || transform.alphaOffset != 0;
  }
};

}  // namespace kite::util
