#include "CutsceneArt.h"

#include <cmath>
#include <cstdint>

#include "UIImages.h"
#include "vellum/core/Ref.h"

namespace cutsceneArt {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

namespace {

Ref<BitmapData> blank(int32_t w, int32_t h) { return make<BitmapData>(w, h, true, 0u); }

// Distance to a rounded box's edge: negative inside.
double box(double x, double y, double w, double h, double r) {
  const double qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
  return std::hypot(std::fmax(qx, 0), std::fmax(qy, 0)) + std::fmin(std::fmax(qx, qy), 0) - r;
}

Ref<BitmapData> bubble() {
  const int32_t w = 1520, h = 260;
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    const double d = box(x, y, w, h, 36);
    if (d > 0) return 0;
    return d > -6 ? 0xFFF4EEDCu : 0xFF1E2A3Au;
  });
  return b;
}

// Frames of w × h side by side, each a downward wedge; `fills` its colours.
Ref<BitmapData> arrows(int32_t w, int32_t h, const std::vector<Argb>& fills, bool centred) {
  auto b = blank(w * static_cast<int32_t>(fills.size()), h);
  for (size_t f = 0; f < fills.size(); ++f) {
    const bool middle = centred && f >= 2;
    uiImages::paint(*b, static_cast<int32_t>(f) * w, 0, w, h, [&, f, middle](double x, double y) -> Argb {
      const double tip = middle ? w / 2.0 : w * 0.25;
      const double half = (w / 2.0) * (1 - y / h);
      const double centre = w / 2.0 + (tip - w / 2.0) * (y / h);
      return std::fabs(x - centre) <= half ? fills[f] : 0;
    });
  }
  return b;
}

Ref<BitmapData> square(int32_t w, int32_t h) {
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    const double ground = h * 0.7;
    if (y > ground) return ((static_cast<int32_t>(x / 40) + static_cast<int32_t>(y / 20)) % 2) ? 0xFF7A6A52u : 0xFF86765Cu;
    // Houses along the square, a roof line of three heights.
    const int32_t house = static_cast<int32_t>(x / (w / 7.0));
    const double top = h * (0.35 + 0.08 * (house % 3));
    if (y > top) return house % 2 ? 0xFFB08A60u : 0xFF9C7650u;
    if (y > top - h * 0.08 && std::fabs(std::fmod(x, w / 7.0) - w / 14.0) < (y - (top - h * 0.08)) * 1.2)
      return 0xFF6A3A2Au;
    const double t = y / h;
    return 0xFF000000u | (static_cast<Argb>(40 + 80 * t) << 16) | (static_cast<Argb>(60 + 90 * t) << 8) |
           static_cast<Argb>(120 + 80 * t);
  });
  return b;
}

Ref<BitmapData> lampPost() {
  const int32_t w = 120, h = 520;
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    if (std::hypot(x - 60, y - 50) < 36) return 0xFFFFE08Au;
    if (std::fabs(x - 60) < 9 && y > 80) return 0xFF2A2A30u;
    if (y > h - 24 && std::fabs(x - 60) < 40) return 0xFF2A2A30u;
    return 0;
  });
  return b;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  const std::string ui = "assets/gfx/_hd/ui/cutscene/";
  const std::string bkg = "assets/gfx/_hd/cutscenes/bkg/";
  return {
      {ui + "speech_bubble.png", bubble()},
      {ui + "speech_arrow.png",
       arrows(66, 34, {0xFFF4EEDCu, 0xFF1E2A3Au, 0xFFF4EEDCu, 0xFF1E2A3Au}, true)},
      {ui + "speech_arrow_2.png", arrows(33, 28, {0xFFF4EEDCu, 0xFF1E2A3Au}, false)},
      {bkg + "harrow_square.png", square(800, 600)},
      {bkg + "wide/harrow_square.png", square(1067, 600)},
      {bkg + "fore/lamp_post.png", lampPost()},
  };
}

}  // namespace cutsceneArt
