/*
 * Draws the town's pictures from formulas, with no source images. Each painter makes a transparent
 * bitmap and hands uiImages::paint a function that maps a pixel position to an ARGB colour; paint
 * averages sixteen samples per pixel, which smooths the edges. The list at the end pairs each
 * bitmap with its output path.
 */
#include "TownArt.h"

#include <cmath>
#include <cstdint>

#include "UIImages.h"
#include "vellum/core/Ref.h"

namespace townArt {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

namespace {

// Must start transparent: paint skips a pixel when all its samples have zero alpha.
Ref<BitmapData> blank(int32_t w, int32_t h) { return make<BitmapData>(w, h, true, 0u); }

// The market square at dusk: sky, a row of stall roofs, the cobbles and the well at the right
// (where the secret's stones sit, 560..640 by 300..420 in the 800-wide design).
Ref<BitmapData> market(int32_t w, int32_t h) {
  auto b = blank(w, h);
  // Keeps the well on the centred 800-wide design: at w 1067 left is 133.5, so its centre falls at
  // x 713.5. Stalls and cobbles use plain x and start at the left edge.
  const double left = (w - 800) / 2.0;
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    const double dx = x - left;
    // The first match wins, so the well and its beam must be tested before the bands behind them.
    if (std::hypot(dx - 580, y - 360) < 70 && y > 300) return 0xFF6E6A62u;  // the well
    if (std::fabs(dx - 580) < 80 && std::fabs(y - 296) < 6) return 0xFF4A3A2Au;
    if (y < 220) {
      const double t = y / 220;
      const auto r = static_cast<Argb>(60 + 120 * t), g = static_cast<Argb>(50 + 60 * t),
                 bl = static_cast<Argb>(90 - 30 * t);
      return 0xFF000000u | (r << 16) | (g << 8) | bl;
    }
    if (y < 300) {
      const int stall = static_cast<int>(std::floor(x / 120));
      const double inStall = x - stall * 120;
      // The awning's lower edge is at 240 in mid-stall and drops to 270 at the sides.
      if (y < 240 + std::fabs(inStall - 60) * 0.5) return stall % 2 ? 0xFFB03A2Eu : 0xFFE3B23Cu;
      return 0xFF3A2E24u;
    }
    const bool cobble = (static_cast<int>(x / 24) + static_cast<int>(y / 16)) % 2 == 0;
    return cobble ? 0xFF7A6A56u : 0xFF6A5A48u;
  });
  return b;
}

Ref<BitmapData> stone(int32_t s, Argb fill, int direction) {
  auto b = blank(s, s);
  uiImages::paint(*b, 0, 0, s, s, [&](double x, double y) -> Argb {
    const double c = s / 2.0;
    if (std::fabs(x - c) > c - 4 || std::fabs(y - c) > c - 4) return 0;
    // A faint chevron shows the stone's direction.
    double u = x - c, v = y - c;
    if (direction == 1) v = -v;
    if (direction == 2) std::swap(u, v);
    if (direction == 3) { std::swap(u, v); v = -v; }
    if (std::fabs(std::fabs(u) + v) < 4 && std::fabs(u) < c / 2) return 0xFFE8DCC0u;
    return fill;
  });
  return b;
}

Ref<BitmapData> flute(int32_t w, int32_t h) {
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    if (std::fabs(y - h / 2.0) > 8 || x < 6 || x > w - 6) return 0;
    // With w 120 the dark bands start at 40, 60, 80 and 100; x > 30 drops the one at 20.
    if (std::fmod(x, 20) < 5 && x > 30) return 0xFF3A2A1Au;
    return 0xFFC89A5Au;
  });
  return b;
}

Ref<BitmapData> glint(int32_t s, Argb core) {
  auto b = blank(s, s);
  uiImages::paint(*b, 0, 0, s, s, [&](double x, double y) -> Argb {
    // Summing the two offsets gives a diamond: at s 60 it reaches 28 from the centre, white within
    // 10.
    const double d = std::fabs(x - s / 2.0) + std::fabs(y - s / 2.0);
    if (d > s / 2.0 - 2) return 0;
    return d < s / 6.0 ? 0xFFFFFFFFu : core;
  });
  return b;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  const std::string bkg = "assets/gfx/_hd/cutscenes/bkg/";
  const std::string secret = "assets/gfx/_hd/ui/secret/";
  return {
      {bkg + "ford_market.png", market(800, 600)},
      {bkg + "wide/ford_market.png", market(1067, 600)},
      {secret + "up.png", stone(80, 0xFF8A8478u, 0)},
      {secret + "down.png", stone(80, 0xFF8A8478u, 1)},
      {secret + "left.png", stone(80, 0xFF8A8478u, 2)},
      {secret + "right.png", stone(80, 0xFF8A8478u, 3)},
      {secret + "flute.png", flute(120, 60)},
      {secret + "reward_btn.png", glint(60, 0xFFFFE08Au)},
      {secret + "reward_btn_over.png", glint(60, 0xFFFFFFC0u)},
  };
}

}  // namespace townArt
