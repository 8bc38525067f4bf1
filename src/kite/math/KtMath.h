#pragma once

#include <cstdint>
#include <optional>

#include "vellum/core/Ref.h"
#include "vellum/geom/Rectangle.h"

namespace kite::math {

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
  static bool pointInRectangle(double pointX, double pointY, const vellum::geom::Rectangle& rect);
  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  static double vectorLength(double dx, double dy);

  // Cheap approximations, absolute error below 0.0011.
  static double fastSin(double n);
  static double fastCos(double n);
  static double sinh(double n);
};

}  // namespace kite::math
