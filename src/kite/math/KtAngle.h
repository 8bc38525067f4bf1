#pragma once

#include <cstdint>

namespace kite::math {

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
  // Direction of a mask of facing flags; masks that name no direction give 0.
  static double angleFromFacing(int32_t facing, bool asDegrees = false);

 private:
  static constexpr double PI = 3.141592653589793;
};

}  // namespace kite::math
