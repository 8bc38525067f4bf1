/*
 * Plain field writes behind the two bulk setters: each overwrites its four fields as given,
 * unclamped, leaves the other four alone, and returns the same transform by reference so that
 * calls can be chained or nested.
 */
#include "kite/util/KtColorTransformUtil.h"

namespace kite::util {

using vellum::geom::ColorTransform;

ColorTransform& KtColorTransformUtil::setMultipliers(ColorTransform& transform, double red,
                                                     double green, double blue, double alpha) {
  transform.redMultiplier = red;
  transform.greenMultiplier = green;
  transform.blueMultiplier = blue;
  transform.alphaMultiplier = alpha;
  return transform;
}

ColorTransform& KtColorTransformUtil::setOffsets(ColorTransform& transform, int32_t red,
                                                 int32_t green, int32_t blue, int32_t alpha) {
  transform.redOffset = red;
  transform.greenOffset = green;
  transform.blueOffset = blue;
  transform.alphaOffset = alpha;
  return transform;
}

}  // namespace kite::util
