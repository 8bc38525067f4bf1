#pragma once

#include <cstdint>

#include "vellum/core/Ref.h"

namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::input::touch {
class KtTouch;
}

namespace kite::math {

class KtPoint;

// Angle operations. Screen y grows downwards: 0 points along +x and positive angles turn
// clockwise, so down is +90 degrees. Angles from positions are radians from atan2(dy, dx)
// unless degrees are asked for.
class KtAngle {
 public:
  // The factors are formed at each use, the same way in every conversion, so results match
  // code that folds the same division into its own arithmetic.
  static double get_TO_DEG() { return 180 / PI; }
  static double get_TO_RAD() { return PI / 180; }

  // The same direction in -180 … 180 (both ends kept: 540 gives 180, -540 gives -180).
  // NaN stays NaN; an infinite angle has no direction and gives NaN.
  static double wrapAngle(double angle);
  static double asDegrees(double radians) { return get_TO_DEG() * radians; }
  static double asRadians(double degrees) { return get_TO_RAD() * degrees; }
  // From A's reference point (position plus origin) to B's.
  static double angleBetween(const KtSprite& spriteA, const KtSprite& spriteB,
                             bool asDegrees = false);
  // From the sprite's reference point to the target, which goes back to the pool if weak.
  static double angleBetweenPoint(const KtSprite& sprite, const vellum::core::Ref<KtPoint>& target,
                                  bool asDegrees = false);
  // From the object's screen position in the main camera to the hub mouse's; 0 without an
  // object.
  static double angleBetweenMouse(KtObject* object, bool asDegrees = false);
  static double angleBetweenTouch(KtObject& object, const kite::input::touch::KtTouch& touch,
                                  bool asDegrees = false);
  // Direction of a mask of facing flags; masks that name no direction give 0.
  static double angleFromFacing(int32_t facing, bool asDegrees = false);

  // Fill and return the given point, or a new one from the pool that the caller puts back.
  // x and y go through the point's setters, x first.
  static vellum::core::Ref<KtPoint> getCartesianCoords(double radius, double angle,
                                                       vellum::core::Ref<KtPoint> point = nullptr);
  // x takes the radius, y the angle in degrees; the origin gives 0 and 0.
  static vellum::core::Ref<KtPoint> getPolarCoords(double x, double y,
                                                   vellum::core::Ref<KtPoint> point = nullptr);

 private:
  static constexpr double PI = 3.141592653589793;
};

}  // namespace kite::math
