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

// The white bubble is light with a dark rim (black text on it); the black one the reverse. The
// corners stay small: the speaker's name is laid 7 px in from the bubble's top left corner.
Ref<BitmapData> bubble(Argb rim, Argb fill) {
  const int32_t w = 1520, h = 260;
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    const double d = box(x, y, w, h, 12);
    if (d > 0) return 0;
    return d > -6 ? rim : fill;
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

// A head-and-shoulders portrait of 300 × 400 design px at `k` px each: skin, hair and coat in
// the given colours, the mouth closed.
Ref<BitmapData> portrait(double k, Argb hair, Argb coat) {
  const int32_t w = static_cast<int32_t>(300 * k), h = static_cast<int32_t>(400 * k);
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double px, double py) -> Argb {
    const double x = px / k, y = py / k;
    if (std::hypot((x - 150) / 150, (y - 420) / 120) < 1) return coat;
    const double head = std::hypot((x - 150) / 70, (y - 170) / 88);
    if (head < 1) {
      if (y < 120 || (head > 0.8 && y < 190)) return hair;
      if (std::hypot(x - 125, y - 160) < 6 || std::hypot(x - 175, y - 160) < 6) return 0xFF20242Au;
      if (std::fabs(x - 150) < 15 && std::fabs(y - 215) < 2) return 0xFF7A3A34u;
      return 0xFFE8C4A0u;
    }
    if (std::fabs(x - 150) < 26 && y > 240 && y < 300) return 0xFFE0BA96u;
    return 0;
  });
  return b;
}

// The open mouth laid over a portrait at (135, 208) design px: 30 × 16, dark inside, the
// face's skin round it (the mouth replaces the portrait's pixels, so it carries its own).
Ref<BitmapData> mouth(double k) {
  const int32_t w = static_cast<int32_t>(30 * k), h = static_cast<int32_t>(16 * k);
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double px, double py) -> Argb {
    const double d = std::hypot((px / k - 15) / 13, (py / k - 8) / 7);
    if (d < 0.75) return 0xFF4A1A1Eu;
    return d < 1 ? 0xFFB05A50u : 0xFFE8C4A0u;
  });
  return b;
}

// A soft light to lay over `figure`: warm from one side, fading out. It is multiplied into the
// screen, so it covers the figure's own pixels only; round the figure it would darken the scene.
Ref<BitmapData> glow(const BitmapData& figure, bool fromLeft, Argb colour) {
  const int32_t w = figure.width(), h = figure.height();
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double px, double py) -> Argb {
    const double t = fromLeft ? 1 - px / w : px / w;
    const double cover = (figure.getPixel32(static_cast<int32_t>(px), static_cast<int32_t>(py)) >> 24) / 255.0;
    const Argb a = static_cast<Argb>(255 * t * t * cover);
    return (a << 24) | (colour & 0xFFFFFFu);
  });
  return b;
}

// The placeholder a missing picture shows: a magenta square with a cross.
Ref<BitmapData> notFound(int32_t side) {
  auto b = blank(side, side);
  uiImages::paint(*b, 0, 0, side, side, [&](double x, double y) -> Argb {
    return std::fabs(x - y) < side * 0.06 || std::fabs(x + y - side) < side * 0.06 ? 0xFF202020u
                                                                                   : 0xFFFF00FFu;
  });
  return b;
}

// Pieces of the stitched ford: a night sky the size of the picture and the river laid over it.
Ref<BitmapData> fordSky(int32_t w, int32_t h) {
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    if ((static_cast<int32_t>(x * 7 + y * 13) % 997) == 0) return 0xFFFFFFF0u;
    const double t = y / h;
    return 0xFF000000u | (static_cast<Argb>(10 + 30 * t) << 16) | (static_cast<Argb>(16 + 40 * t) << 8) |
           static_cast<Argb>(50 + 70 * t);
  });
  return b;
}

Ref<BitmapData> fordWater(int32_t w, int32_t h) {
  auto b = blank(w, h);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> Argb {
    const double wave = std::sin(x / 30 + y / 9);
    return wave > 0.7 ? 0xFF6A8AB0u : 0xFF23405Eu;
  });
  return b;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> texts() {
  const std::string bkg = "assets/gfx/_hd/cutscenes/bkg/";
  // The same mouth place in both styles, in each portrait's own pixels.
  const std::string mouthHd = "wren:270,416\nbrannoc:270,416\n";
  const std::string mouthOrig = "wren:135,208\nbrannoc:135,208\n";
  return {
      {"assets/gfx/_hd/cutscenes/char/mouth.txt", mouthHd},
      {"assets/gfx/_orig/cutscenes/char/mouth.txt", mouthOrig},
      {bkg + "ford_night.stitch.txt", "ford_sky.png\nford_water.png:0,440\n"},
      {bkg + "ford_night_hd.stitch.txt", "ford_sky.png\nford_water.png:0,430\n"},
      {bkg + "wide/ford_night.stitch.txt", "ford_sky.png\nford_water.png:0,440\n"},
      {bkg + "wide/ford_night_hd.stitch.txt", "ford_sky.png\nford_water.png:0,430\n"},
  };
}

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  const std::string ui = "assets/gfx/_hd/ui/cutscene/";
  const std::string bkg = "assets/gfx/_hd/cutscenes/bkg/";
  std::vector<std::pair<std::string, Ref<BitmapData>>> out = {
      {ui + "speech_bubble.png", bubble(0xFF1E2A3Au, 0xFFF4EEDCu)},
      {ui + "speech_bubble_black.png", bubble(0xFFF4EEDCu, 0xFF1E2A3Au)},
      {ui + "speech_arrow.png",
       arrows(66, 34, {0xFFF4EEDCu, 0xFF1E2A3Au, 0xFFF4EEDCu, 0xFF1E2A3Au}, true)},
      {ui + "speech_arrow_2.png", arrows(33, 28, {0xFFF4EEDCu, 0xFF1E2A3Au}, false)},
      {bkg + "harrow_square.png", square(800, 600)},
      {bkg + "wide/harrow_square.png", square(1067, 600)},
      {bkg + "fore/lamp_post.png", lampPost()},
      {bkg + "ford_sky.png", fordSky(800, 600)},
      {bkg + "ford_water.png", fordWater(800, 160)},
      {bkg + "wide/ford_sky.png", fordSky(1067, 600)},
      {bkg + "wide/ford_water.png", fordWater(1067, 160)},
      {bkg + "image_not_found.png", notFound(64)},
      {bkg + "wide/image_not_found.png", notFound(64)},
      {bkg + "fore/image_not_found.png", notFound(64)},
  };
  for (const auto& [style, k] : {std::pair<std::string, double>{"_hd", 2}, {"_orig", 1}}) {
    const std::string chars = "assets/gfx/" + style + "/cutscenes/char/";
    const auto wren = portrait(k, 0xFF8A4A22u, 0xFF2E5A3Au);
    const auto brannoc = portrait(k, 0xFF3A2A1Eu, 0xFF6A2A2Au);
    out.push_back({chars + "wren.png", wren});
    out.push_back({chars + "wren_mouth.png", mouth(k)});
    out.push_back({chars + "brannoc.png", brannoc});
    out.push_back({chars + "brannoc_mouth.png", mouth(k)});
    // The ferryman stands in the middle: no mouth, he only listens.
    out.push_back({chars + "ferryman.png", portrait(k, 0xFFB8B0A0u, 0xFF3A4A6Au)});
    out.push_back({chars + "image_not_found.png", notFound(static_cast<int32_t>(64 * k))});
    // Lights are named light + "_" + the portrait they lie over.
    out.push_back({chars + "light/lamp_wren.png", glow(*wren, true, 0xFFFFD080u)});
    out.push_back({chars + "light/fire_brannoc.png", glow(*brannoc, false, 0xFFFF7040u)});
    out.push_back({chars + "light/image_not_found.png", notFound(static_cast<int32_t>(64 * k))});
  }
  return out;
}

}  // namespace cutsceneArt
