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
  static bool hasRGBMultipliers(const vellum::geom::ColorTransform& transform);
  static bool hasRGBAMultipliers(const vellum::geom::ColorTransform& transform);
  static bool hasRGBOffsets(const vellum::geom::ColorTransform& transform);
  static bool hasRGBAOffsets(const vellum::geom::ColorTransform& transform);
};

}  // namespace kite::util
