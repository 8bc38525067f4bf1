#pragma once

#include <cstdint>
#include <optional>

#include "vellum/core/Ref.h"
#include "vellum/geom/Rectangle.h"

namespace kite {
class KtSprite;
}
namespace kite::input::touch {
class KtTouch;
}

namespace kite::math {

class KtPoint;
class KtRect;

// Small numeric helpers of the engine. Callers fold several of these into their own code,
// so the order of operations and the edge behaviour here are the reference for all of them.
class KtMath {
 public:
  KtMath() = delete;

  static constexpr double MIN_VALUE_FLOAT = 5e-324;
  static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
  static constexpr int32_t MIN_VALUE_INT = -2147483647;
  static constexpr int32_t MAX_VALUE_INT = 2147483647;
  static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
  static constexpr double EPSILON = 1e-07;

  // floor(value × 10^precision + 0.5) through the 32-bit conversion, over 10^precision.
  static double roundDecimal(double value, int32_t precision);
  static double bound(double value, std::optional<double> min = std::nullopt,
                      std::optional<double> max = std::nullopt);
  static double lerp(double a, double b, double ratio);
  static bool inBounds(double value, std::optional<double> min = std::nullopt,
                       std::optional<double> max = std::nullopt);
  static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0);
  // Wraps into min..max inclusive; max below min raises the system's error.
  static int32_t wrap(int32_t value, int32_t min, int32_t max);
  static double remapToRange(double value, double start1, double stop1, double start2,
                             double stop2);

  static bool isOdd(double n);
  static bool isEven(double n);
  static int32_t numericComparison(double a, double b);
  static bool equal(double a, double b, double tolerance = EPSILON);
  static int32_t signOf(double n);
  static bool sameSign(double a, double b);
  static int32_t getDecimals(double n);
  static int32_t maxInt(int32_t a, int32_t b) { return a >= b ? a : b; }
  static int32_t minInt(int32_t a, int32_t b) { return b < a ? b : a; }
  static int32_t absInt(int32_t n);

  // All four edges inside.
  static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                 double rectWidth, double rectHeight);
  // Only reads the rectangle; releases nothing.
  static bool pointInKtRect(double pointX, double pointY, const vellum::core::Ref<KtRect>& rect);
  // The hub's mouse in world (x, y) or screen (screenX, screenY) coordinates; no rectangle
  // counts as a hit.
  static bool mouseInKtRect(bool useWorldCoords, const vellum::core::Ref<KtRect>& rect = nullptr);
  static bool pointInRectangle(double pointX, double pointY, const vellum::geom::Rectangle& rect);
  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  static double vectorLength(double dx, double dy);

  // Distances from a sprite's reference point (position plus origin), truncated toward zero.
  // The within tests compare squares; a point exactly at the distance is inside only with
  // includeEqual. A weak target point goes back to the pool once read.
  static int32_t distanceBetween(const KtSprite& spriteA, const KtSprite& spriteB);
  static bool isDistanceWithin(const KtSprite& spriteA, const KtSprite& spriteB, double distance,
                               bool includeEqual = false);
  static int32_t distanceToPoint(const KtSprite& sprite, const vellum::core::Ref<KtPoint>& target);
  static bool isDistanceToPointWithin(const KtSprite& sprite,
                                      const vellum::core::Ref<KtPoint>& target, double distance,
                                      bool includeEqual = false);
  // To the hub mouse's screen position.
  static int32_t distanceToMouse(const KtSprite& sprite);
  static bool isDistanceToMouseWithin(const KtSprite& sprite, double distance,
                                      bool includeEqual = false);
  static int32_t distanceToTouch(const KtSprite& sprite, const kite::input::touch::KtTouch& touch);
  static bool isDistanceToTouchWithin(const KtSprite& sprite,
                                      const kite::input::touch::KtTouch& touch, double distance,
                                      bool includeEqual = false);

  // Cheap approximations, absolute error below 0.0011.
  static double fastSin(double n);
  static double fastCos(double n);
  static double sinh(double n);
};

}  // namespace kite::math
