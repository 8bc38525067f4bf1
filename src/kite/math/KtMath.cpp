/*
 * Provides stateless helpers for rounding, ranges, comparisons, hit tests, sprite distances and
 * quick sine and cosine. The distance functions come in pairs built on squaredFrom: one takes the
 * root and truncates it, the other compares squares through within and needs no root. Conversions
 * to integers go through Num, so those results are limited to 32 bits. The mouse functions read
 * KtG::mouse, which must exist when they do.
 */
#include "kite/math/KtMath.h"

#include <cmath>
#include <string>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouch.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"

namespace kite::math {

using vellum::core::Num;

namespace {
// The fold and the polynomial shared by fastSin and fastCos; m is the angle over π.
double fastSinOfTurns(double m) {
  // Removes whole turns, which are 2 in units of π, by clearing the lowest bit of the rounded-up
  // value. For 1.5 the ceiling 2 is taken off, leaving -0.5; for 2.5 the ceiling 3 becomes 2,
  // leaving 0.5.
  if (m > 1) {
    m -= Num::ceilInt(m) & ~1;
  } else if (m < -1) {
    m += Num::ceilInt(-m) & ~1;
  }
  // The two polynomials mirror each other, so the result is odd like sine: 0.5 gives 1 and -0.5
  // gives -1. Both reach 0 at the ends, so the curve joins up where the fold cuts it.
  if (m > 0) return m * (((3.6 * m - 7.2) * m + 0.5) * m + 3.1);
  return m * (3.1 - ((3.6 * m + 7.2) * m + 0.5) * m);
}
}  // namespace

// Halves go up, not away from zero: at precision 0, 2.5 gives 3 and -2.5 gives -2. The scaled
// value has to fit 32 bits, which 30000 at precision 5 does not. A negative precision acts as 0.
double KtMath::roundDecimal(double value, int32_t precision) {
  double mult = 1;
  for (int32_t i = 0; i < precision; ++i) mult *= 10;
  return Num::floorInt(value * mult + 0.5) / mult;
}

// The upper limit is applied last and wins when the limits cross: bound(5, 10, 3) is first raised
// to 10 and then cut to 3.
double KtMath::bound(double value, std::optional<double> min, std::optional<double> max) {
  double lower = (min && *min > value) ? *min : value;
  return (max && lower > *max) ? *max : lower;
}

// The ratio is not limited to 0 … 1: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
double KtMath::lerp(double a, double b, double ratio) {
  return (b - a) * ratio + a;
}

bool KtMath::inBounds(double value, std::optional<double> min, std::optional<double> max) {
  return (!min || value >= *min) && (!max || value <= *max);
}

int32_t KtMath::maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min) {
  // The sum wraps at 32 bits before the limits are tested, so MAX_VALUE_INT plus 1 turns negative
  // and, with min 0, comes out as 0.
  int32_t sum = Num::wrapAdd(value, amount);
  if (sum > max) return max;
  if (sum < min) return min;
  return sum;
}

int32_t KtMath::wrap(int32_t value, int32_t min, int32_t max) {
  // 64-bit inside, so no range of the 32-bit values overflows on the way.
  int64_t range = static_cast<int64_t>(max) - min + 1;
  if (range <= 0)
    throw vellum::core::Error("KtMath.wrap: max " + std::to_string(max) + " is below min " +
                              std::to_string(min));
  int64_t v = value;
  // The remainder of a negative number is negative in C++, so v is first lifted by whole ranges to
  // min or above. For -25 in 0 … 9, k is toInt(2.5 + 1) = 3 and v becomes 5.
  if (v < min) {
    int64_t k = Num::toInt((static_cast<double>(min) - v) / static_cast<double>(range) + 1.0);
    v += range * k;
  }
  return static_cast<int32_t>(min + (v - min) % range);
}

// 5 from 0 … 10 onto 100 … 200 gives 150. Values outside the first range are extrapolated, and
// start1 must differ from stop1, or the division is by zero.
double KtMath::remapToRange(double value, double start1, double stop1, double start2,
                            double stop2) {
  return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
}

// The fraction is dropped first, so 3.9 counts as odd. Testing the lowest bit also works for
// negative numbers, where a remainder would be -1.
bool KtMath::isOdd(double n) {
  return (Num::toInt(n) & 1) != 0;
}

bool KtMath::isEven(double n) {
  return (Num::toInt(n) & 1) == 0;
}

// Usable as an ascending sort order; a NaN on either side gives 0.
int32_t KtMath::numericComparison(double a, double b) {
  if (a < b) return -1;
  if (a > b) return 1;
  return 0;
}

bool KtMath::equal(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance;
}

// Zero counts as positive, so sameSign(0, 5) holds and sameSign(0, -5) does not.
int32_t KtMath::signOf(double n) {
  return n < 0 ? -1 : 1;
}

bool KtMath::sameSign(double a, double b) {
  return signOf(a) == signOf(b);
}

// Counts the characters after the dot in the number's text: "1.25" has length 4 and its dot at 1,
// giving 2.
int32_t KtMath::getDecimals(double n) {
  std::string text = Num::toText(n);
  auto dot = text.find('.');
  if (dot == std::string::npos) return 0;
  auto end = text.find('.', dot + 1);
  if (end == std::string::npos) end = text.size();
  return static_cast<int32_t>(end - dot - 1);
}

// The smallest 32-bit value has no positive counterpart, so its wrapped negation is still
// negative.
int32_t KtMath::absInt(int32_t n) {
  return n > 0 ? n : Num::wrapNeg(n);
}

// A negative width or height matches no point, since the far edge then lies before the near one.
bool KtMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                double rectWidth, double rectHeight) {
  return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
         pointY <= rectY + rectHeight;
}

bool KtMath::pointInKtRect(double pointX, double pointY, const vellum::core::Ref<KtRect>& rect) {
  return pointX >= rect->x && pointX <= rect->x + rect->width && pointY >= rect->y &&
         pointY <= rect->y + rect->height;
}

bool KtMath::mouseInKtRect(bool useWorldCoords, const vellum::core::Ref<KtRect>& rect) {
  if (!rect) return true;
  const auto& mouse = *KtG::mouse;
  if (useWorldCoords) return pointInKtRect(mouse.x, mouse.y, rect);
  return pointInKtRect(mouse.screenX, mouse.screenY, rect);
}

bool KtMath::pointInRectangle(double pointX, double pointY, const vellum::geom::Rectangle& rect) {
  return pointX >= rect.x && pointX <= rect.right() && pointY >= rect.y && pointY <= rect.bottom();
}

double KtMath::vectorLength(double dx, double dy) {
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

// Squared distance from the sprite's reference point to (x, y).
double squaredFrom(const KtSprite& sprite, double x, double y) {
  double dx = sprite.x + sprite.origin->x - x;
  double dy = sprite.y + sprite.origin->y - y;
  return dx * dx + dy * dy;
}

// Squaring drops the sign, so a distance of -5 acts like 5. Offsets of 3 and 4 give 25, which a
// distance of 5 accepts with includeEqual alone.
bool within(double squared, double distance, bool includeEqual) {
  double limit = distance * distance;
  return includeEqual ? limit >= squared : limit > squared;
}

// Reads the target before releasing it, so each public function calls this exactly once and does
// not touch the target afterwards.
double squaredToPoint(const KtSprite& sprite, const vellum::core::Ref<KtPoint>& target) {
  double squared = squaredFrom(sprite, target->x, target->y);
  target->putWeak();
  return squared;
}

}  // namespace

// Truncation makes this coarser than isDistanceWithin: offsets of 1 and 1 give 1 here, yet the
// squared distance 2 is not within a distance of 1.
int32_t KtMath::distanceBetween(const KtSprite& spriteA, const KtSprite& spriteB) {
  return Num::toInt(std::sqrt(
      squaredFrom(spriteA, spriteB.x + spriteB.origin->x, spriteB.y + spriteB.origin->y)));
}

bool KtMath::isDistanceWithin(const KtSprite& spriteA, const KtSprite& spriteB, double distance,
                              bool includeEqual) {
  return within(squaredFrom(spriteA, spriteB.x + spriteB.origin->x, spriteB.y + spriteB.origin->y),
                distance, includeEqual);
}

int32_t KtMath::distanceToPoint(const KtSprite& sprite, const vellum::core::Ref<KtPoint>& target) {
  return Num::toInt(std::sqrt(squaredToPoint(sprite, target)));
}

bool KtMath::isDistanceToPointWithin(const KtSprite& sprite,
                                     const vellum::core::Ref<KtPoint>& target, double distance,
                                     bool includeEqual) {
  return within(squaredToPoint(sprite, target), distance, includeEqual);
}

int32_t KtMath::distanceToMouse(const KtSprite& sprite) {
  return Num::toInt(std::sqrt(squaredFrom(sprite, KtG::mouse->screenX, KtG::mouse->screenY)));
}

bool KtMath::isDistanceToMouseWithin(const KtSprite& sprite, double distance, bool includeEqual) {
  return within(squaredFrom(sprite, KtG::mouse->screenX, KtG::mouse->screenY), distance,
                includeEqual);
}

int32_t KtMath::distanceToTouch(const KtSprite& sprite, const kite::input::touch::KtTouch& touch) {
  return Num::toInt(std::sqrt(squaredFrom(sprite, touch.screenX, touch.screenY)));
}

bool KtMath::isDistanceToTouchWithin(const KtSprite& sprite,
                                     const kite::input::touch::KtTouch& touch, double distance,
                                     bool includeEqual) {
  return within(squaredFrom(sprite, touch.screenX, touch.screenY), distance, includeEqual);
}

double KtMath::fastSin(double n) {
  return fastSinOfTurns(n * 0.3183098862);
}

// Cosine is sine shifted by a quarter turn: an angle of 0 becomes 0.5 in units of π, where the
// polynomial gives 1.
double KtMath::fastCos(double n) {
  return fastSinOfTurns((n + 1.570796327) * 0.3183098862);
}

// Uses the exponential definition directly, so it is not an approximation like the two above.
double KtMath::sinh(double n) {
  return (std::exp(n) - std::exp(-n)) * 0.5;
}

}  // namespace kite::math
