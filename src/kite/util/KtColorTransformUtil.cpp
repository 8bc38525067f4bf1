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

bool KtColorTransformUtil::hasRGBMultipliers(const ColorTransform& transform) {
  return transform.redMultiplier != 1 || transform.greenMultiplier != 1 ||
         transform.blueMultiplier != 1;
}

bool KtColorTransformUtil::hasRGBAMultipliers(const ColorTransform& transform) {
  return hasRGBMultipliers(transform) || transform.alphaMultiplier != 1;
}

bool KtColorTransformUtil::hasRGBOffsets(const ColorTransform& transform) {
  return transform.redOffset != 0 || transform.greenOffset != 0 || transform.blueOffset != 0;
}

bool KtColorTransformUtil::hasRGBAOffsets(const ColorTransform& transform) {
  return hasRGBOffsets(transform) || transform.alphaOffset != 0;
}

}  // namespace kite::util
