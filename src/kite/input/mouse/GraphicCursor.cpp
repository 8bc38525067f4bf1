/*
 * Draws an arrow-shaped bitmap from a polygon and offers it as a named resource. The drawing
 * function is registered with KtResources during static initialisation, and a new GraphicCursor
 * asks for that same resource to be decoded into itself. Each pixel is sampled on a small grid: a
 * sample counts when it lies inside the polygon, and its distance to the nearest edge helps pick
 * outline or fill.
 */
#include "kite/input/mouse/GraphicCursor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite::input::mouse {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

struct Vec {
  double x, y;
};

// The arrow, tip at the origin, its left edge down the first column.
constexpr std::array<Vec, 7> ARROW{
    {{0, 0}, {0, 25}, {6, 19.5}, {10.5, 29.5}, {14.5, 27.5}, {10.2, 18.5}, {17.5, 18.5}}};
constexpr double OUTLINE = 2.0;

bool inside(double x, double y) {
  bool in = false;
  for (size_t i = 0, j = ARROW.size() - 1; i < ARROW.size(); j = i++) {
    const Vec& a = ARROW[i];
    const Vec& b = ARROW[j];
    // Even-odd test: each edge crossed to the right of the point flips the answer, so (1, 10)
    // crosses one edge and is inside. The height check comes first and keeps the level edge at y
    // 18.5 from dividing by zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

double edgeDistance(double x, double y) {
  double best = 1e9;
  for (size_t i = 0, j = ARROW.size() - 1; i < ARROW.size(); j = i++) {
    const Vec& a = ARROW[j];
    const Vec& b = ARROW[i];
    double dx = b.x - a.x, dy = b.y - a.y;
    // Clamping keeps the nearest point on the segment, and the divisor is never zero because no
    // two neighbouring corners coincide.
    double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
  }
  return best;
}

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicCursor::resourceName, GraphicCursor::draw);

}  // namespace

Ref<BitmapData> GraphicCursor::draw() {
  auto picture = make<BitmapData>(WIDTH, HEIGHT, true, 0u);
  constexpr int32_t N = 4;  // samples per axis
  for (int32_t py = 0; py < HEIGHT; ++py) {
    for (int32_t px = 0; px < WIDTH; ++px) {
      double a = 0, r = 0, g = 0, b = 0;
      for (int32_t sy = 0; sy < N; ++sy) {
        for (int32_t sx = 0; sx < N; ++sx) {
          double x = px + (sx + 0.5) / N, y = py + (sy + 0.5) / N;
          if (!inside(x, y)) continue;
          double c = edgeDistance(x, y) < OUTLINE ? 0x20 : x < 5.5 ? 0xC8 : 0xFF;
          a += 1;
          r += c;
          g += c;
          b += c;
        }
      }
      if (a == 0) continue;
      // Colour is averaged over the covered samples only and coverage goes into alpha, so soft
      // edges do not darken: 8 of 16 samples give alpha 128.
      auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(v / a)); };
      uint32_t alpha = static_cast<uint32_t>(std::lround(a * 255 / (N * N)));
      picture->setPixel32(px, py, alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b));
    }
  }
  return picture;
}

void GraphicCursor::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  // Without the picture the base construction stays as it is.
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::input::mouse

VELLUM_DEFINE_CLASS(kite::input::mouse::GraphicCursor, "kite.input.mouse._KtMouse.GraphicCursor",
                    vellum::display::BitmapData) {
  using kite::input::mouse::GraphicCursor;
  c.constructor([](const vellum::core::DynamicArray& args) {
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<GraphicCursor>(arg(0), arg(1));
  });
}
