/*
 * Paints a square bitmap whose opaque grey depends only on x + y, falling from white to black
 * along a smooth curve through a table of knots. init asks levelAt for one level per diagonal and
 * copies those levels to the pixels. levelAt blends the two knots around a sum, with slopeAt
 * giving the curve's slope at both.
 */
#include "kite/addons/transition/GraphicDiagonalGradient.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

namespace {

// The fall's shape by x + y; between the knots a monotone cubic keeps it smooth and never
// lets it rise.
constexpr int32_t KNOTS = 13;
constexpr double AT[KNOTS] = {84, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160, 168, 170};
constexpr double LEVEL[KNOTS] = {255, 250, 232, 208, 182, 154, 124, 95, 67, 41, 19, 3, 0};

// Secants of -1.25 and -2.25 at knot 1, with gaps of 4 and 8, give about -1.56, so the smaller
// slope weighs more and the curve cannot overshoot.
double slopeAt(int32_t i) {
  const auto secant = [](int32_t k) { return (LEVEL[k + 1] - LEVEL[k]) / (AT[k + 1] - AT[k]); };
  if (i == 0 || i == KNOTS - 1) return 0;  // flat where the fall meets the plateaus
  const double a = secant(i - 1), b = secant(i);
  if (a * b <= 0) return 0;
  const double ha = AT[i] - AT[i - 1], hb = AT[i + 1] - AT[i];
  // The weighted harmonic mean of the two secants.
  return (2 * hb + ha + hb + 2 * ha) / ((2 * hb + ha) / a + (hb + 2 * ha) / b);
}

}  // namespace

int32_t GraphicDiagonalGradient::levelAt(int32_t sum) {
  if (sum <= AT[0]) return 255;
  if (sum >= AT[KNOTS - 1]) return 0;
  // The returns above leave sum strictly inside the table, so the search stops before running past
  // the last knot.
  int32_t i = 0;
  while (AT[i + 1] < sum) ++i;
  const double h = AT[i + 1] - AT[i];
  const double t = (sum - AT[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  // Cubic Hermite form: at sum 124, t is 0.5 between levels 154 and 124, and the result rounds to
  // 139.
  const double v = (2 * t3 - 3 * t2 + 1) * LEVEL[i] + (t3 - 2 * t2 + t) * h * slopeAt(i) +
                   (-2 * t3 + 3 * t2) * LEVEL[i + 1] + (t3 - t2) * h * slopeAt(i + 1);
  return std::clamp(static_cast<int32_t>(std::lround(v)), 0, 255);
}

void GraphicDiagonalGradient::init(int32_t, int32_t, bool, uint32_t) {
  BitmapData::init(SIZE, SIZE, false, 0xFF000000);
  uint32_t row[2 * SIZE];
  for (int32_t s = 0; s < 2 * SIZE; ++s) {
    const uint32_t v = static_cast<uint32_t>(levelAt(s));
    row[s] = 0xFF000000u | (v << 16) | (v << 8) | v;
  }
  for (int32_t y = 0; y < SIZE; ++y)
    for (int32_t x = 0; x < SIZE; ++x) setPixel32(x, y, row[x + y]);
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::GraphicDiagonalGradient,
                    "kite.addons.transition.GraphicDiagonalGradient",
                    vellum::display::BitmapData) {
  c.constructor();
}
