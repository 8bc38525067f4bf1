/*
 * Paints the pad picture from discs and triangles, antialiased by supersampling, and registers the
 * painter under the resource name while globals are initialised. An instance first gets the
 * ordinary bitmap construction, then asks KtResources to decode the named picture into it. Each
 * shape blends over the pixels already there, so the order of painting decides what stays visible.
 */
#include "kite/system/GraphicVirtualInput.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

// Three faces take 132 pixels and button columns start 133 apart, which leaves one clear pixel
// between them; rows of 45 start 46 apart for the same reason.
constexpr int32_t FACE = 44;
constexpr int32_t SAMPLES = 4;

// Coverage of a shape over one pixel, by supersampling.
double coverage(int32_t px, int32_t py, const std::function<bool(double, double)>& inside) {
  // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes, so coverage moves in
  // steps of 1/16.
  int32_t hits = 0;
  for (int32_t sy = 0; sy < SAMPLES; ++sy)
    for (int32_t sx = 0; sx < SAMPLES; ++sx)
      if (inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)) ++hits;
  return static_cast<double>(hits) / (SAMPLES * SAMPLES);
}

// Moves each channel half way to white, rounding down: 0xD0 (208) gains 47 / 2 = 23 and becomes
// 231.
uint32_t lighter(uint32_t rgb) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift <= 16; shift += 8) {
    uint32_t c = (rgb >> shift) & 0xFF;
    out |= (c + (255 - c) / 2) << shift;
  }
  return out;
}

// Paints a shape in one colour over what is there, inside the box only.
void paint(BitmapData& target, int32_t left, int32_t top, int32_t width, int32_t height,
           uint32_t rgb, const std::function<bool(double, double)>& inside) {
  for (int32_t y = top; y < top + height; ++y) {
    for (int32_t x = left; x < left + width; ++x) {
      double a = coverage(x, y, inside);
      // Skipping uncovered pixels also keeps oa above zero for the division below.
      if (a <= 0) continue;
      uint32_t under = target.getPixel32(x, y);
      double ua = (under >> 24) / 255.0;
      // Source-over blending with straight alpha. Colours are weighted by alpha and divided by oa
      // again, so a half-covered pixel over transparency keeps the full colour at alpha 0.5
      // instead of darkening.
      double oa = a + ua * (1 - a);
      uint32_t out = static_cast<uint32_t>(std::lround(oa * 255)) << 24;
      for (int32_t shift = 0; shift <= 16; shift += 8) {
        double c = ((rgb >> shift) & 0xFF) * a + ((under >> shift) & 0xFF) * ua * (1 - a);
        out |= static_cast<uint32_t>(std::lround(c / oa)) << shift;
      }
      target.setPixel32(x, y, out);
    }
  }
}

std::function<bool(double, double)> disc(double cx, double cy, double r) {
  return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// A triangle pointing in a direction (0 up, 1 right, 2 down, 3 left) inside a disc.
std::function<bool(double, double)> arrow(double cx, double cy, double r, int32_t direction) {
  return [=](double x, double y) {
    double u = x - cx, v = y - cy;
    // Turns the sample, not the triangle: for direction 1 the point (1, 0) becomes (0, -1), which
    // is up. std::pair copies both values before either is overwritten.
    for (int32_t i = 0; i < direction; ++i) std::tie(u, v) = std::pair(v, -u);
    // Pointing up: apex at (0, -r), base at v = r / 2.
    return v <= r / 2 && v >= -r && std::fabs(u) <= (v + r) / 3;
  };
}

// A button region: three faces side by side, plain, lighter and smaller.
void button(BitmapData& target, int32_t left, int32_t top, uint32_t rgb, int32_t direction) {
  for (int32_t face = 0; face < 3; ++face) {
    int32_t x0 = left + face * FACE;
    double cx = x0 + FACE / 2.0, cy = top + 45 / 2.0;
    // The rim adds 1.5, so the large faces reach radius 22, exactly half of FACE; anything larger
    // would be cut off by the box.
    double r = face == 2 ? 18 : 20.5;
    uint32_t fill = face == 1 ? lighter(rgb) : rgb;
    // The dark disc goes first so that the smaller fill leaves it showing as a rim.
    paint(target, x0, top, FACE, 45, 0x202020, disc(cx, cy, r + 1.5));
    paint(target, x0, top, FACE, 45, fill, disc(cx, cy, r));
    if (direction >= 0)
      paint(target, x0, top, FACE, 45, 0x303030, arrow(cx, cy, r * 0.6, direction));
  }
}

[[maybe_unused]] const bool registered =
    KtResources::addPicture(GraphicVirtualInput::resourceName, GraphicVirtualInput::draw);

}  // namespace

Ref<BitmapData> GraphicVirtualInput::draw() {
  auto picture = make<BitmapData>(WIDTH, HEIGHT, true, 0u);
  BitmapData& p = *picture;
  button(p, 0, 0, 0xD02828, -1);      // a
  button(p, 0, 46, 0xE8C820, -1);     // b
  button(p, 0, 92, 0x30C8D8, -1);     // c
  button(p, 0, 138, 0x909090, 2);     // down
  button(p, 133, 0, 0x909090, 3);     // left
  button(p, 133, 46, 0x909090, 1);    // right
  button(p, 133, 92, 0x909090, 0);    // up
  button(p, 266, 0, 0x3050D8, -1);    // x
  button(p, 133, 138, 0x38B040, -1);  // y
  // Radius 41 around the centre of an 84 box leaves a one-pixel margin, and the disc of 34 painted
  // next leaves a ring 7 wide.
  paint(p, 266, 46, 84, 84, 0x282828, disc(266 + 42, 46 + 42, 41));
  paint(p, 266, 46, 84, 84, 0x404040, disc(266 + 42, 46 + 42, 34));
  paint(p, 266, 131, 52, 52, 0x181818, disc(266 + 26, 131 + 26, 25));
  paint(p, 266, 131, 52, 52, 0x505050, disc(266 + 26, 131 + 26, 18));
  return picture;
}

void GraphicVirtualInput::init(int32_t width, int32_t height, bool transparent,
                               uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  // Without the picture the base construction stays as it is.
  KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::GraphicVirtualInput, "kite.system.GraphicVirtualInput",
                    vellum::display::BitmapData) {
  using kite::system::GraphicVirtualInput;
  c.constructor([](const vellum::core::DynamicArray& args) {
    // Missing arguments count as 0, and arguments after the second are ignored.
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<GraphicVirtualInput>(arg(0), arg(1));
  });
}
