#include "UIImages.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <cmath>
#include <tuple>
#include <numbers>
#include <cstdint>
#include <functional>

namespace uiImages {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

constexpr const char* UI = "assets/kite/kite-ui/img/";

// Signed distance from (x, y) to a rectangle with rounded corners (negative inside).
double roundedBox(double x, double y, double left, double top, double right, double bottom,
                  double radius) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double segment(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// Inside the triangle a, b, c (either winding).
bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx,
                double cy) {
  auto side = [&](double px, double py, double qx, double qy) {
    return (qx - px) * (y - py) - (qy - py) * (x - px);
  };
  const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

struct Look {
  Argb outline, fill, light, dark;
};

// A bevelled frame: a one-pixel outline, a bevel (light above and left, dark below and
// right; swapped when pressed in) and a flat fill, so the centre rows and columns repeat
// seamlessly when tiled.
Shader bevelled(int32_t w, int32_t h, double radius, const Look& look, bool inset = false,
                bool openBottom = false) {
  return [=](double x, double y) -> Argb {
    const double bottom = openBottom ? h + radius + 1 : h;
    const double d = roundedBox(x, y, 0, 0, w, bottom, radius);
    if (d > 0) return 0;
    if (d > -1) return look.outline;
    if (d > -2) {
      const bool upperLeft = y < 3 || x < 3;
      return upperLeft != inset ? look.light : look.dark;
    }
    return look.fill;
  };
}

Ref<BitmapData> strip(int32_t w, int32_t h, int32_t frames) {
  return make<BitmapData>(w, h * frames, true, 0u);
}

constexpr Argb OUTLINE = 0xFF1C2230u;
constexpr Look BUTTON[3] = {{OUTLINE, 0xFF5B6F94u, 0xFF8FA3C8u, 0xFF3A4763u},
                            {OUTLINE, 0xFF6D83ACu, 0xFFA9BCDFu, 0xFF465577u},
                            {OUTLINE, 0xFF475873u, 0xFF7C90B4u, 0xFF2E3950u}};
constexpr Look TOGGLED[3] = {{OUTLINE, 0xFFB08A3Eu, 0xFFE0C078u, 0xFF7A5E28u},
                             {OUTLINE, 0xFFC29D52u, 0xFFEED392u, 0xFF8A6C32u},
                             {OUTLINE, 0xFF8E6E2Eu, 0xFFC6A462u, 0xFF5E4820u}};
constexpr Argb GLYPH = 0xFFE8EEF8u;
constexpr int32_t SIDE = 18;

// Three stacked button frames (normal, over, down) of the given looks.
Ref<BitmapData> buttonStrip(const Look* looks, double radius) {
  auto b = strip(SIDE, SIDE, 3);
  for (int32_t f = 0; f < 3; ++f)
    paint(*b, 0, f * SIDE, SIDE, SIDE, bevelled(SIDE, SIDE, radius, looks[f], f == 2));
  return b;
}

// A button strip with an arrow pointing along (dx, dy) in each frame.
Ref<BitmapData> arrowStrip(double dx, double dy) {
  auto b = buttonStrip(BUTTON, 5);
  for (int32_t f = 0; f < 3; ++f) {
    const double shift = f == 2 ? 0.5 : 0;
    paint(*b, 0, f * SIDE, SIDE, SIDE, [=](double x, double y) -> Argb {
      const double c = SIDE / 2.0 + shift, s = 4;
      // Tip, then the two back corners across the direction.
      const double tx = c + dx * s, ty = c + dy * s;
      const double bx = c - dx * s * 0.7, by = c - dy * s * 0.7;
      return inTriangle(x, y, tx, ty, bx - dy * s, by + dx * s, bx + dy * s, by - dx * s) ? GLYPH
                                                                                           : 0;
    });
  }
  return b;
}

// Three stacked 16 × 16 boxes (normal, over, down), square or round.
Ref<BitmapData> boxStrip(bool round) {
  constexpr int32_t S = 16;
  auto b = strip(S, S, 3);
  const Argb rims[3] = {0xFF8FA3C8u, 0xFFB8C8E8u, 0xFF6D83ACu};
  const Argb fills[3] = {0xFF20283Au, 0xFF28324Au, 0xFF161C2Au};
  for (int32_t f = 0; f < 3; ++f)
    paint(*b, 0, f * S, S, S, [=](double x, double y) -> Argb {
      const double d = round ? std::hypot(x - 8, y - 8) - 7 : roundedBox(x, y, 1, 1, 15, 15, 2);
      if (d > 0) return 0;
      if (d > -1.5) return rims[f];
      return fills[f];
    });
  return b;
}

Ref<BitmapData> frame(int32_t w, int32_t h, const Shader& shade) {
  auto b = make<BitmapData>(w, h, true, 0u);
  paint(*b, 0, 0, w, h, shade);
  return b;
}

// A glyph of 12 × 12 in the light colour with a dark rim one pixel wide.
Ref<BitmapData> mark(const std::function<double(double, double)>& distance) {
  return frame(12, 12, [=](double x, double y) -> Argb {
    const double d = distance(x, y);
    if (d <= 0) return GLYPH;
    if (d <= 1) return OUTLINE;
    return 0;
  });
}

// A pointing hand: the index finger to the right from a rounded fist, light with a dark rim.
// It points right so that the cursor, mirrored on the other side of a widget, points left.
Ref<BitmapData> finger(int32_t size) {
  const double s = size;
  return frame(size, size, [=](double x, double y) -> Argb {
    const double u = x / s, v = y / s;
    const double fingerD = segment(u, v, 0.87, 0.44, 0.45, 0.44) - 0.12;
    const double palm = roundedBox(u, v, 0.06, 0.3, 0.58, 0.9, 0.14);
    const double d = std::min(fingerD, palm) * s;
    if (d <= -1.2) return 0xFFF8F0E0u;
    if (d <= 0) return 0xFF202020u;
    return 0;
  });
}

// A mute button's icon for a 1200-pixel-high game: a note for music, a speaker for sound, light
// with a dark rim; off, a red bar crosses it.
Ref<BitmapData> muteIcon(bool music, bool on) {
  constexpr double S = 64;
  return frame(64, 64, [=](double x, double y) -> Argb {
    const double u = x / S, v = y / S;
    double d;
    if (music) {
      const double head = std::hypot(u - 0.36, v - 0.72) - 0.12;
      const double stem = segment(u, v, 0.46, 0.72, 0.46, 0.18) - 0.04;
      const double flag = segment(u, v, 0.46, 0.18, 0.68, 0.32) - 0.04;
      d = std::min({head, stem, flag});
    } else {
      const double box = roundedBox(u, v, 0.16, 0.38, 0.34, 0.62, 0.03);
      const bool cone = inTriangle(u, v, 0.3, 0.5, 0.6, 0.16, 0.6, 0.84);
      const double wave = std::abs(std::hypot(u - 0.58, v - 0.5) - 0.22) - 0.035;
      d = std::min({box, cone ? -1.0 : 1.0, u > 0.66 ? wave : 1.0});
    }
    if (!on && segment(u, v, 0.16, 0.16, 0.84, 0.84) - 0.05 <= 0) return 0xFFD03030u;
    d *= S;
    if (d <= -1.5) return 0xFFF8F0E0u;
    if (d <= 0) return 0xFF202020u;
    return 0;
  });
}

// The save screen's "Folder" and "Mods" button icons, drawn for a 600-pixel-high game at `k` 1
// (the HD form at 2): the button centres the picture, so the glyph stands in its upper part and
// the label below it stays readable.
Ref<BitmapData> saveScreenIcon(bool folder, int32_t k) {
  const int32_t w = 20 * k, h = 34 * k;
  return frame(w, h, [=](double x, double y) -> Argb {
    const double u = x / k, v = y / k;  // in the small form's pixels
    double d;
    if (folder) {
      const double body = roundedBox(u, v, 3, 2, 17, 10, 1);
      const double tab = roundedBox(u, v, 3, 0.5, 9, 3, 1);
      d = std::min(body, tab);
      if (d <= -1 && v > 3.5 && v < 4.5) return 0xFF8A6A2Au;  // the flap's edge
    } else {
      // Four squares with one lifted out: a set of parts.
      d = std::min({roundedBox(u, v, 4, 0.5, 9, 5, 1), roundedBox(u, v, 11, 0.5, 16, 5, 1),
                    roundedBox(u, v, 4, 6, 9, 10.5, 1), roundedBox(u, v, 12, 5, 17, 9.5, 1)});
    }
    d *= k;
    if (d <= -1) return folder ? 0xFFE8C060u : 0xFF8FD0A0u;
    if (d <= 0) return 0xFF202020u;
    return 0;
  });
}

// A paged list's arrow button, drawn for a 1200-pixel-high game: a rounded plate with an arrow
// pointing up or down, lighter while the pointer is over it.
Ref<BitmapData> scrollArrow(bool up, bool over) {
  constexpr double S = 48;
  return frame(48, 48, [=](double x, double y) -> Argb {
    const double u = x / S, v = up ? y / S : 1 - y / S;
    if (inTriangle(u, v, 0.5, 0.24, 0.22, 0.68, 0.78, 0.68)) return 0xFFF8F0E0u;
    if (roundedBox(u, v, 0.06, 0.06, 0.94, 0.94, 0.12) <= 0) return over ? 0xFF6A88B8u : 0xFF3A4C6Au;
    return 0;
  });
}

// A white square; soft, it fades out from its middle fifth to transparent at the rim.
Ref<BitmapData> whiteRectangle(bool soft) {
  constexpr int32_t S = 64;
  if (!soft) return make<BitmapData>(S, S, true, 0xFFFFFFFFu);
  return frame(S, S, [](double x, double y) -> Argb {
    const double lo = 0.4 * S, hi = 0.6 * S;
    const double dx = std::max({lo - x, 0.0, x - hi}), dy = std::max({lo - y, 0.0, y - hi});
    const double t = std::clamp(std::hypot(dx, dy) / lo, 0.0, 1.0);
    const double a = 1 - t * t * (3 - 2 * t);
    return static_cast<Argb>(std::lround(a * 255)) << 24 | 0xFFFFFFu;
  });
}

// A speaker's bust for the tutorials' talk pages, `w` x `h`: a head and shoulders in the
// speaker's colours on a framed backdrop; the ghost form is pale and half see-through.
Ref<BitmapData> portrait(int32_t w, int32_t h, Argb skin, Argb cloth, bool ghost) {
  auto b = make<BitmapData>(w, h, true, 0u);
  paint(*b, 0, 0, w, h, [w, h, skin, cloth, ghost](double x, double y) -> Argb {
    const double u = x / w, v = y / h;
    Argb c = 0xFF2E3A4Cu;  // the backdrop
    if (u < 0.03 || u > 0.97 || v < 0.025 || v > 0.975) c = 0xFF9C7A3Cu;
    else if (std::hypot((u - 0.5) / 0.36, (v - 1.02) / 0.34) < 1) c = cloth;
    else if (std::hypot((u - 0.5) / 0.22, (v - 0.42) / 0.2) < 1) c = skin;
    if (!ghost) return c;
    // Paler and half see-through: the hero is away from the field.
    const Argb r = ((c >> 16 & 0xFF) + 0xFF) / 2, g = ((c >> 8 & 0xFF) + 0xFF) / 2,
               bl = ((c & 0xFF) + 0xFF) / 2;
    return 0x90000000u | r << 16 | g << 8 | bl;
  });
  return b;
}

// The tutorials' bouncing pointer, drawn for a 1200-pixel-high game: four square frames
// pointing up, down, left and right, a gold head on a shaft with a dark rim.
Ref<BitmapData> tutorialArrow() {
  constexpr int32_t S = 48;
  auto b = make<BitmapData>(4 * S, S, true, 0u);
  for (int32_t f = 0; f < 4; ++f) {
    paint(*b, f * S, 0, S, S, [f](double x, double y) -> Argb {
      // Measured along the pointing direction u (0 at the tip) and across it w.
      double u = y, w = x - S * 0.5;
      if (f == 1) u = S - y;
      if (f == 2) { u = x; w = y - S * 0.5; }
      if (f == 3) { u = S - x; w = y - S * 0.5; }
      const double head = u * 0.9 - std::abs(w);    // inside the head while > 0 and u < 26
      const double shaft = 7 - std::abs(w);
      const bool inHead = u >= 1 && u < 26 && head > 0;
      const bool inShaft = u >= 24 && u < S - 2 && shaft > 0;
      if ((inHead && head > 3 && u > 3 && u < 23) || (inShaft && shaft > 3 && u < S - 5))
        return 0xFFF2C84Bu;
      if (inHead || inShaft) return 0xFF3A2A10u;
      return 0;
    });
  }
  return b;
}

// The party gems' speech bubble for the skill points, drawn for a 1200-pixel-high game: a
// white rounded box with a dark rim and a tail at its bottom left.
Ref<BitmapData> speechBubble() {
  constexpr int32_t W = 44, H = 40;
  return frame(W, H, [](double x, double y) -> Argb {
    const double box = roundedBox(x, y, 1, 1, W - 1, 31, 8);
    const bool tail = inTriangle(x, y, 7, 28, 19, 28, 6, 39);
    const bool tailRim = inTriangle(x, y, 5, 27, 21, 27, 4, 40);
    if (box <= -2 || (tail && box > -2 && y > 27)) return 0xFFFFFFFFu;
    if (box <= 0 || tailRim) return 0xFF202028u;
    return 0;
  });
}

// The enemies' speech bubble (charge spells, alternative targets): the bubble above at
// `scale` (1: the high-resolution art, 0.5: the original style's), nearest pixels.
Ref<BitmapData> enemyBubble(double scale) {
  const auto big = speechBubble();
  const int32_t w = int32_t(big->width() * scale), h = int32_t(big->height() * scale);
  return frame(w, h, [&](double x, double y) -> Argb {
    return big->getPixel32(int32_t(x / scale), int32_t(y / scale));
  });
}

// The party screen's selection frame, a nine-slice source: a gold rim around a clear middle.
Ref<BitmapData> selectionFrame() {
  constexpr int32_t S = 24;
  return frame(S, S, [](double x, double y) -> Argb {
    const double d = roundedBox(x, y, 0, 0, S, S, 5);
    if (d > 0) return 0;
    if (d > -1.2) return 0xFF5A4010u;
    if (d > -3.5) return 0xFFF0C040u;
    if (d > -4.5) return 0xFF5A4010u;
    return 0;
  });
}

// Signed distance to a five-pointed star of outer radius r around (cx, cy), point up (negative
// inside): the smallest distance to its ten edges, negative when inside the star polygon.
double starDistance(double x, double y, double cx, double cy, double r) {
  constexpr double inner = 0.45;
  double px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double rr = i % 2 == 0 ? r : r * inner;
    px[i] = cx + rr * std::cos(a);
    py[i] = cy + rr * std::sin(a);
  }
  double d = 1e9;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    d = std::min(d, segment(x, y, px[j], py[j], px[i], py[i]));
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
      inside = !inside;
  }
  return inside ? -d : d;
}

// A difficulty star: three square frames (up, over brighter, down darker and a pixel lower)
// of a star filled with the result's colour under a dark rim.
Ref<BitmapData> starStrip(int32_t side, Argb fill, Argb light) {
  auto b = strip(side, side, 3);
  for (int32_t f = 0; f < 3; ++f)
    paint(*b, 0, f * side, side, side, [=](double x, double y) -> Argb {
      const double c = side / 2.0, drop = f == 2 ? 1 : 0;
      const double d = starDistance(x, y - drop, c, c + side * 0.04, side * 0.47);
      if (d > 0) return 0;
      if (d > -side / 24.0) return 0xFF1C1A14u;
      if (f == 1) return light;
      if (f == 2) return (fill & 0xFF000000u) | (((fill >> 1) & 0x7F7F7Fu) + ((fill >> 2) & 0x3F3F3Fu));
      return y - drop < c ? light : fill;
    });
  return b;
}

// The chosen star's ring: a bright band around a star of the given frame side, transparent
// inside, a little larger than the frame.
Ref<BitmapData> starOutline(int32_t side) {
  const int32_t s = side + side / 6;
  return frame(s, s, [=](double x, double y) -> Argb {
    const double c = s / 2.0;
    const double d = starDistance(x, y, c, c + side * 0.04, side * 0.47);
    if (d <= 0 || d > side / 8.0) return 0;
    return d < side / 16.0 ? 0xFFFFF2A0u : 0xFFE0A020u;
  });
}

// The game's drawn pointer: a pale arrow with a dark rim, its tip at the top-left pixel.
// The credits' closing emblem for a 1200-pixel-high game: a gold ring round a flame.
Ref<BitmapData> creditsEmblem() {
  constexpr int32_t S = 160;
  return frame(S, S, [](double x, double y) -> Argb {
    const double r = std::hypot(x - S / 2.0, y - S / 2.0);
    if (r > 76) return 0;
    if (r > 64) return r > 74 ? 0xFF7A5E28u : 0xFFE0B050u;
    // The flame: a drop narrowing upwards.
    const double u = (x - S / 2.0) / 30, v = (y - S / 2.0 - 10) / 44;
    if (v < 1 && std::fabs(u) < std::sqrt(std::max(0.0, 1 - v * v)) * (0.55 + 0.45 * v))
      return v < 0 ? 0xFFF8D870u : 0xFFE07A20u;
    return 0;
  });
}

Ref<BitmapData> cursorArrow() {
  constexpr int32_t S = 48;
  return frame(S, S, [](double x, double y) -> Argb {
    const bool outer = inTriangle(x, y, 0, 0, 0, 40, 28, 28) ||
                       inTriangle(x, y, 10, 26, 18, 24, 26, 44) ||
                       inTriangle(x, y, 10, 26, 26, 44, 19, 47);
    const bool inner = inTriangle(x, y, 3, 6, 3, 33, 21, 25) ||
                       inTriangle(x, y, 12, 25, 17, 24, 23, 41) ||
                       inTriangle(x, y, 12, 25, 23, 41, 20, 43);
    if (inner) return 0xFFF4ECD8u;
    return outer ? 0xFF2A1E14u : 0u;
  });
}


// Input glyphs of 24 × 24: a dark disc with the pad button's mark. The marks are strokes, so
// the xbox360 letters are drawn as lines too.
using Distance = std::function<double(double, double)>;

double strokes(double x, double y, std::initializer_list<std::array<double, 4>> lines) {
  double d = 1e9;
  for (const auto& l : lines) d = std::min(d, segment(x, y, l[0], l[1], l[2], l[3]));
  return d - 1.4;
}

Ref<BitmapData> glyph(Argb disc, Argb markColor, const Distance& markD, int32_t size = 24) {
  const double k = size / 24.0;
  return frame(size, size, [=](double px, double py) -> Argb {
    // Drawn in the 24-pixel frame, sampled at the size asked for.
    const double x = px / k, y = py / k;
    const double r = std::hypot(x - 12, y - 12);
    if (markD && markD(x, y) <= 0) return markColor;
    if (r <= 10.5) return disc;
    if (r <= 11.8) return 0xFFE8E8E8u;
    return 0;
  });
}

Distance dpadArm(int32_t dir) {
  // The whole cross dimmed is left to the disc; the named arm is the mark.
  return [dir](double x, double y) {
    const double ax[4][4] = {{12, 11, 12, 5}, {12, 13, 12, 19}, {11, 12, 5, 12}, {13, 12, 19, 12}};
    const double* a = ax[dir];
    return segment(x, y, a[0], a[1], a[2], a[3]) - 2.4;
  };
}

// A battle HUD panel: slate stone with a rim of bronze, a faint lattice and darker corners,
// drawn at the proportions the panel has in the layout (the screen scales it to the slot).
Ref<BitmapData> battlePanel(int32_t w, int32_t h, Argb stone, Argb rim) {
  return frame(w, h, [w, h, stone, rim](double x, double y) -> Argb {
    const double edge = std::min({x, y, w - x, h - y});
    if (edge < 2) return 0xFF14100Cu;
    if (edge < 5) return rim;
    const double u = x / w - 0.5, v = y / h - 0.5;
    const double shade = 1 - 0.5 * (u * u + v * v);
    const bool lattice = std::fmod(x + y, 24.0) < 1 || std::fmod(x - y + 2400.0, 24.0) < 1;
    auto channel = [&](int32_t shift) {
      double c = ((stone >> shift) & 0xFF) * shade * (lattice ? 1.15 : 1);
      return static_cast<Argb>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
  });
}

// The pad's other inputs, for the controls page only: the shoulders and triggers as lettered
// plates, back as two bars, and each stick push as an arrow on a ring.
void addPadPictures(const std::string& dir, std::vector<std::pair<std::string, Ref<BitmapData>>>& out) {
  const Argb DISC = 0xFF30343Cu, MARK = 0xFFE8E8E8u;
  auto picture = [&](const std::string& name, const Distance& d) {
    out.emplace_back(dir + name + ".png", glyph(DISC, MARK, d, 48));
  };
  // L and R as strokes, with one bar under them for a trigger.
  const std::array<double, 4> L1{9, 6, 9, 15}, L2{9, 15, 14, 15};
  const std::array<double, 4> R1{9, 6, 9, 15}, R2{9, 6, 14, 6}, R3{14, 6, 14, 10}, R4{14, 10, 9, 10},
      R5{10, 10, 15, 15};
  const std::array<double, 4> BAR{7, 19, 17, 19};
  picture("left_shoulder", [=](double x, double y) { return strokes(x, y, {L1, L2}); });
  picture("right_shoulder", [=](double x, double y) { return strokes(x, y, {R1, R2, R3, R4, R5}); });
  picture("left_trigger", [=](double x, double y) { return strokes(x, y, {L1, L2, BAR}); });
  picture("right_trigger",
          [=](double x, double y) { return strokes(x, y, {R1, R2, R3, R4, R5, BAR}); });
  picture("back", [](double x, double y) { return strokes(x, y, {{8, 10, 16, 10}, {8, 14, 16, 14}}); });
  const char* sides[2] = {"left", "right"};
  for (int32_t side = 0; side < 2; ++side)
    for (const auto& [axis, sign, dx, dy] :
         {std::tuple{"x", "minus", -1, 0}, std::tuple{"x", "plus", 1, 0},
          std::tuple{"y", "minus", 0, -1}, std::tuple{"y", "plus", 0, 1}}) {
      const double ox = dx * 4, oy = dy * 4, ring = side == 0 ? 8.5 : 7.0;
      picture(std::string(sides[side]) + "_analog_stick_" + axis + "_" + sign,
              [=](double x, double y) {
                const double r = std::fabs(std::hypot(x - 12, y - 12) - ring) - 0.8;
                const double arrow = strokes(x, y, {{12 - ox, 12 - oy, 12 + ox, 12 + oy},
                                                    {12 + ox, 12 + oy, 12 + ox * 0.25 - oy * 0.75,
                                                     12 + oy * 0.25 + ox * 0.75},
                                                    {12 + ox, 12 + oy, 12 + ox * 0.25 + oy * 0.75,
                                                     12 + oy * 0.25 - ox * 0.75}});
                return std::min(r, arrow);
              });
    }
}

std::vector<std::pair<std::string, Ref<BitmapData>>> glyphs() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  const std::string root = "assets/gfx/_hd/ui/glyphs/";
  const Argb DISC = 0xFF30343Cu;
  const char* dpad[4] = {"dpad_up", "dpad_down", "dpad_left", "dpad_right"};
  for (const char* model : {"xbox360", "ps4"}) {
    const std::string dir = root + model + "/";
    const bool ps = std::string(model) == "ps4";
    // Each glyph also as the controls page's binding picture, twice the size.
    const std::string pictures = std::string("assets/gfx/_hd/ui/buttons/gamepad/") + model + "/";
    auto add = [&](const std::string& name, Argb disc, Argb mark, const Distance& d) {
      out.emplace_back(dir + name + ".png", glyph(disc, mark, d));
      out.emplace_back(pictures + name + ".png", glyph(disc, mark, d, 48));
    };
    if (ps) {
      add("a", DISC, 0xFF8CB4F0u, [](double x, double y) {
                         return strokes(x, y, {{7, 7, 17, 17}, {17, 7, 7, 17}});
                       });
      add("b", DISC, 0xFFF07878u, [](double x, double y) {
                         return std::fabs(std::hypot(x - 12, y - 12) - 5.5) - 1.4;
                       });
      add("x", DISC, 0xFFE88CD0u, [](double x, double y) {
                         return strokes(x, y, {{7, 7, 17, 7}, {17, 7, 17, 17}, {17, 17, 7, 17},
                                               {7, 17, 7, 7}});
                       });
      add("y", DISC, 0xFF6CDCB4u, [](double x, double y) {
                         return strokes(x, y, {{12, 6, 18, 17}, {18, 17, 6, 17}, {6, 17, 12, 6}});
                       });
      add("start", DISC, 0xFFE8E8E8u, [](double x, double y) {
                         return strokes(x, y, {{7, 8, 17, 8}, {7, 12, 17, 12}, {7, 16, 17, 16}}) +
                                0.5;
                       });
    } else {
      add("a", 0xFF2E8B3Au, 0xFFF4F4F4u, [](double x, double y) {
                         return strokes(x, y, {{7, 18, 12, 6}, {12, 6, 17, 18}, {9, 14, 15, 14}});
                       });
      add("b", 0xFFB83232u, 0xFFF4F4F4u, [](double x, double y) {
                         return strokes(x, y, {{8, 6, 8, 18}, {8, 6, 14, 6}, {14, 6, 16, 9},
                                               {16, 9, 14, 12}, {8, 12, 15, 12}, {15, 12, 17, 15},
                                               {17, 15, 15, 18}, {15, 18, 8, 18}});
                       });
      add("x", 0xFF2858B8u, 0xFFF4F4F4u, [](double x, double y) {
                         return strokes(x, y, {{7, 6, 17, 18}, {17, 6, 7, 18}});
                       });
      add("y", 0xFFC8A020u, 0xFFF4F4F4u, [](double x, double y) {
                         return strokes(x, y, {{7, 6, 12, 12}, {17, 6, 12, 12}, {12, 12, 12, 18}});
                       });
      add("start", DISC, 0xFFE8E8E8u, [](double x, double y) {
                         return inTriangle(x, y, 9, 7, 9, 17, 17, 12) ? -1.0 : 1.0;
                       });
    }
    for (int32_t d = 0; d < 4; ++d)
      add(dpad[d], DISC, 0xFFE8E8E8u, dpadArm(d));
    addPadPictures(pictures, out);
    add("blank", DISC, 0, nullptr);
  }
  return out;
}

// ---- the wave bar's chrome

// A wave block: a rounded plate, lighter when highlighted; the gold ones for spawning waves.
Ref<BitmapData> waveBlock(int32_t w, int32_t h, Argb fill, Argb rim) {
  return frame(w, h, [w, h, fill, rim](double x, double y) -> Argb {
    const double d = roundedBox(x, y, 0.5, 0.5, w - 0.5, h - 0.5, 4);
    if (d > 0) return 0u;
    if (d > -2) return rim;
    return fill;
  });
}

// The start-location sigils a to e side by side, one square tile each: ring, diamond,
// triangle, square and cross, each in its own colour on a dark rim.
Ref<BitmapData> sigilSheet(int32_t s) {
  auto b = make<BitmapData>(5 * s, s, true, 0u);
  const Argb colours[5] = {0xFFE8C050u, 0xFF70C0F0u, 0xFF90E070u, 0xFFF08070u, 0xFFD090F0u};
  for (int32_t f = 0; f < 5; ++f) {
    const Argb c = colours[f];
    paint(*b, f * s, 0, s, s, [f, s, c](double x, double y) -> Argb {
      const double u = (x / s - 0.5) * 2, v = (y / s - 0.5) * 2;
      double d = 0;
      switch (f) {
        case 0: d = std::fabs(std::hypot(u, v) - 0.62) - 0.28; break;
        case 1: d = std::fabs(u) + std::fabs(v) - 0.9; break;
        case 2: d = std::max(std::fabs(u) * 0.87 + v * 0.5, -v) - 0.55; break;
        case 3: d = std::max(std::fabs(u), std::fabs(v)) - 0.75; break;
        default: d = std::min(std::max(std::fabs(u) - 0.28, std::fabs(v) - 0.9),
                              std::max(std::fabs(u) - 0.9, std::fabs(v) - 0.28));
      }
      if (d > 0.12) return 0u;
      return d > -0.1 ? 0xFF14100Cu : c;
    });
  }
  return b;
}

// The endless-waves sign: a figure eight lying down, twice as wide as high; black for the map
// preview's pale panel, white for the wave bar's "more" button.
Ref<BitmapData> infinity(int32_t h, Argb ink = 0xFF101010u) {
  const int32_t w = 2 * h;
  return frame(w, h, [w, h, ink](double x, double y) -> Argb {
    const double r = h * 0.3, t = h * 0.09;
    const double d = std::min(std::fabs(std::hypot(x - w * 0.3, y - h * 0.5) - r),
                              std::fabs(std::hypot(x - w * 0.7, y - h * 0.5) - r));
    return d < t ? ink : 0u;
  });
}

// The unknown monster's icon: a grey hooded shape with a pale question mark.
Ref<BitmapData> unknownMonster(int32_t s) {
  return frame(s, s, [s](double x, double y) -> Argb {
    const double u = x / s, v = y / s;
    const double hook = std::fabs(std::hypot(u - 0.5, v - 0.38) - 0.13);
    const bool mark = (hook < 0.045 && !(u < 0.5 && v > 0.38)) ||
                      segment(u, v, 0.5, 0.51, 0.5, 0.6) < 0.045 ||
                      std::hypot(u - 0.5, v - 0.74) < 0.05;
    const double body = std::max(std::hypot(u - 0.5, v - 0.5) - 0.42, v - 0.92);
    if (body > 0) return 0u;
    if (mark) return 0xFFF0E8C8u;
    return body > -0.05 ? 0xFF1C1A20u : 0xFF5A5866u;
  });
}

void addWaveBarArt(std::vector<std::pair<std::string, Ref<BitmapData>>>& out) {
  const std::string chrome = "assets/gfx/_hd/ui/chrome/";
  out.emplace_back(chrome + "enemy_panel.png", battlePanel(400, 20, 0xFF1A2430u, 0xFF6C5A34u));
  out.emplace_back(chrome + "wide/enemy_panel.png", battlePanel(560, 20, 0xFF1A2430u, 0xFF6C5A34u));
  out.emplace_back(chrome + "next_block.png", battlePanel(72, 40, 0xFF2E2A22u, 0xFF9C7A3Cu));
  for (const auto& [style, h] : {std::pair<std::string, int32_t>{"_hd/", 80}, {"_orig/", 40}}) {
    const std::string dir = "assets/gfx/" + style + "ui/chrome/";
    const int32_t w = h * 9 / 5;
    out.emplace_back(dir + "enemy_block.png", waveBlock(w, h, 0xFFC8BCA0u, 0xFF4A3C2Au));
    out.emplace_back(dir + "enemy_block_over.png", waveBlock(w, h, 0xFFE4DAC0u, 0xFF4A3C2Au));
    out.emplace_back(dir + "enemy_block_gold.png", waveBlock(w, h, 0xFFD8A830u, 0xFF6A4A10u));
    out.emplace_back(dir + "enemy_block_gold_over.png", waveBlock(w, h, 0xFFF0C850u, 0xFF6A4A10u));
  }
  out.emplace_back("assets/gfx/_hd/ui/doodads/sigils.png", sigilSheet(96));
  out.emplace_back("assets/gfx/_hd/ui/doodads/infinity_black.png", infinity(48));
  out.emplace_back("assets/gfx/_hd/ui/doodads/infinity_white.png", infinity(24, 0xFFF0F0F0u));
  out.emplace_back("assets/gfx/_hd/enemies/unknown/icon.png", unknownMonster(96));
  out.emplace_back("assets/gfx/_orig/enemies/unknown/icon.png", unknownMonster(24));
  out.emplace_back("assets/gfx/_orig/ui/doodads/sigils.png", sigilSheet(14));
}

// ---- the party screen's title bars: a banner in the grade's colour with its emblem at both
// ends (a star for perfect, a check for pass, a cross for fail, a diamond for a bonus battle).

Ref<BitmapData> titleBar(int32_t w, int32_t h, Argb fill, Argb rim, const std::string& emblem) {
  auto emblemAt = [emblem, h](double x, double y) -> bool {
    const double r = h * 0.3;
    const double u = x / r, v = y / r;  // unit coordinates around the emblem's centre
    if (emblem == "star") {
      const double a = std::atan2(v, u), d = std::hypot(u, v);
      return d < 0.55 + 0.4 * std::cos(5 * (a + std::numbers::pi / 2));
    }
    if (emblem == "check")
      return std::min(segment(u, v, -0.8, 0.0, -0.2, 0.6), segment(u, v, -0.2, 0.6, 0.9, -0.7)) < 0.2;
    if (emblem == "cross")
      return std::min(segment(u, v, -0.7, -0.7, 0.7, 0.7), segment(u, v, -0.7, 0.7, 0.7, -0.7)) < 0.2;
    return std::abs(u) + std::abs(v) < 0.9;
  };
  return frame(w, h, [w, h, fill, rim, emblemAt](double x, double y) -> Argb {
    const double edge = std::min({x, y, w - x, h - y});
    if (edge < 2) return 0xFF14100Cu;
    if (edge < 4) return rim;
    for (double cx : {h * 0.6, w - h * 0.6})
      if (emblemAt(x - cx, y - h * 0.5)) return rim;
    const double shade = 1.1 - 0.35 * (y / h);
    auto channel = [&](int32_t shift) {
      const double c = ((fill >> shift) & 0xFF) * shade;
      return static_cast<Argb>(std::clamp(std::lround(c), 0L, 255L)) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
  });
}

void addPartyTitleBars(std::vector<std::pair<std::string, Ref<BitmapData>>>& out) {
  struct Grade {
    const char* name;
    Argb fill, rim;
    const char* emblem;
  };
  const Grade grades[] = {{"perfect", 0xFF8A6A18u, 0xFFFFE08Au, "star"},
                          {"pass", 0xFF2E5A34u, 0xFFB8E0A0u, "check"},
                          {"fail", 0xFF6A2420u, 0xFFF0A090u, "cross"},
                          {"bonus", 0xFF3A2C6Au, 0xFFD0C0FFu, "diamond"}};
  for (const Grade& g : grades) {
    const std::string base = std::string("assets/gfx/_hd/ui/party/titlebar_") + g.name;
    out.emplace_back(base + ".png", titleBar(500, 48, g.fill, g.rim, g.emblem));
    out.emplace_back(base + "_wide.png", titleBar(700, 48, g.fill, g.rim, g.emblem));
  }
}

}  // namespace

void paint(BitmapData& b, int32_t ox, int32_t oy, int32_t w, int32_t h, const Shader& shade) {
  constexpr int N = 4;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      double a = 0, r = 0, g = 0, bl = 0;
      for (int sy = 0; sy < N; ++sy)
        for (int sx = 0; sx < N; ++sx) {
          const Argb c = shade(x + (sx + 0.5) / N, y + (sy + 0.5) / N);
          const double ca = (c >> 24) / 255.0;
          a += ca;
          r += ca * ((c >> 16) & 0xFF);
          g += ca * ((c >> 8) & 0xFF);
          bl += ca * (c & 0xFF);
        }
      if (a <= 0) continue;
      auto ch = [](double v) { return static_cast<Argb>(std::clamp(std::lround(v), 0L, 255L)); };
      b.setPixel32(ox + x, oy + y,
                   ch(a * 255.0 / (N * N)) << 24 | ch(r / a) << 16 | ch(g / a) << 8 | ch(bl / a));
    }
}

std::vector<std::pair<std::string, Ref<BitmapData>>> all() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  auto add = [&](const std::string& name, const Ref<BitmapData>& b) {
    out.emplace_back(std::string(UI) + name, b);
  };
  add("button.png", buttonStrip(BUTTON, 5));
  add("button_thin.png", [] {
    auto b = strip(SIDE, SIDE, 3);
    for (int32_t f = 0; f < 3; ++f)
      paint(*b, 0, f * SIDE, SIDE, SIDE, [f](double x, double y) -> Argb {
        const double d = roundedBox(x, y, 0, 0, SIDE, SIDE, 1.5);
        if (d > 0) return 0;
        if (d > -1) return OUTLINE;
        if (d > -2) return BUTTON[f].light;
        return BUTTON[f].fill;
      });
    return b;
  }());
  add("button_toggle.png", [] {
    auto b = strip(SIDE, SIDE, 6);
    for (int32_t f = 0; f < 6; ++f)
      paint(*b, 0, f * SIDE, SIDE, SIDE,
            bevelled(SIDE, SIDE, 5, f < 3 ? BUTTON[f] : TOGGLED[f - 3], f % 3 == 2));
    return b;
  }());
  add("button_arrow_down.png", arrowStrip(0, 1));
  add("button_arrow_left.png", arrowStrip(-1, 0));
  add("button_arrow_right.png", arrowStrip(1, 0));
  add("button_arrow_up.png", arrowStrip(0, -1));
  add("check_mark.png", frame(16, 16, [](double x, double y) -> Argb {
        const double d = std::min(segment(x, y, 3.5, 8.5, 6.5, 11.5), segment(x, y, 6.5, 11.5, 12.5, 4));
        if (d <= 1.3) return 0xFF7CD67Cu;
        if (d <= 2.3) return 0xFF1C3A1Cu;
        return 0;
      }));
  add("check_box.png", boxStrip(false));
  add("chrome.png", frame(12, 12, bevelled(12, 12, 3,
                                           {OUTLINE, 0xFF3A465Eu, 0xFF6D83ACu, 0xFF252E40u})));
  add("chrome_light.png", frame(12, 12, bevelled(12, 12, 3,
                                                 {0xFF5B6F94u, 0xFFC8D2E4u, 0xFFF4F7FCu, 0xFF9AA8C2u})));
  add("chrome_flat.png", frame(12, 12, [](double x, double y) -> Argb {
        const double d = roundedBox(x, y, 0, 0, 12, 12, 2);
        if (d > 0) return 0;
        return d > -1 ? 0xFF5B6F94u : 0xFF2E3850u;
      }));
  add("chrome_inset.png", frame(12, 12, bevelled(12, 12, 3,
                                                 {OUTLINE, 0xFF1A2030u, 0xFF3A4763u, 0xFF0C1018u},
                                                 true)));
  // A radio's box is one picture (the radio group loads it unanimated), unlike the check box's
  // three-state strip.
  add("radio.png", frame(16, 16, [](double x, double y) -> Argb {
        const double d = std::hypot(x - 8, y - 8) - 7;
        if (d > 0) return 0;
        return d > -1.5 ? 0xFF8FA3C8u : 0xFF20283Au;
      }));
  add("radio_dot.png", frame(16, 16, [](double x, double y) -> Argb {
        return std::hypot(x - 8, y - 8) <= 3.5 ? 0xFF7CD67Cu : 0;
      }));
  // A tab's face is one picture for its three states (the tab loaders give the same image to
  // each), cut by the grid 6,6,11,11: a strip of three here would be stretched as one face.
  add("tab.png", frame(SIDE, SIDE, bevelled(SIDE, SIDE, 5, BUTTON[0], false, true)));
  add("tab_back.png",
      frame(SIDE, SIDE,
            bevelled(SIDE, SIDE, 5, {OUTLINE, 0xFF39465Fu, 0xFF56678Au, 0xFF252E40u}, false, true)));
  add("box.png", frame(16, 16, [](double x, double y) -> Argb {
        return x < 1 || y < 1 || x > 15 || y > 15 ? 0xFF8FA3C8u : 0xFF222A3Cu;
      }));
  add("dropdown_mark.png", mark([](double x, double y) {
        return inTriangle(x, y, 2, 4, 10, 4, 6, 9) ? -1.0
                                                    : std::min({segment(x, y, 2, 4, 10, 4),
                                                                segment(x, y, 10, 4, 6, 9),
                                                                segment(x, y, 6, 9, 2, 4)});
      }));
  add("plus_mark.png", mark([](double x, double y) {
        return std::min(segment(x, y, 6, 2.5, 6, 9.5), segment(x, y, 2.5, 6, 9.5, 6)) - 1.2;
      }));
  add("minus_mark.png", mark([](double x, double y) { return segment(x, y, 2.5, 6, 9.5, 6) - 1.2; }));
  add("hilight.png", frame(5, 5, [](double x, double y) -> Argb {
        return x < 1 || y < 1 || x > 4 || y > 4 ? 0xFFFFD870u : 0x60FFD870u;
      }));
  add("invis.png", make<BitmapData>(5, 5, true, 0u));
  add("swatch.png", frame(16, 16, [](double x, double y) -> Argb {
        return x < 1 || y < 1 || x > 15 || y > 15 ? 0xFF303030u : 0xFFFFFFFFu;
      }));
  // Four square frames pointing right, down, left and up, in white: the tooltip tints its
  // arrow with the box's background and draws the outline itself.
  add("tooltip_arrow.png", [] {
    constexpr int32_t S = 8;
    auto b = make<BitmapData>(4 * S, S, true, 0u);
    const double corners[4][6] = {{0, 0, 0, 8, 7, 4},    // right
                                  {0, 0, 8, 0, 4, 7},    // down
                                  {8, 0, 8, 8, 1, 4},    // left
                                  {0, 8, 8, 8, 4, 1}};   // up
    for (int32_t f = 0; f < 4; ++f) {
      const double* c = corners[f];
      paint(*b, f * S, 0, S, S, [c](double x, double y) -> Argb {
        return inTriangle(x, y, c[0], c[1], c[2], c[3], c[4], c[5]) ? 0xFFFFFFFFu : 0u;
      });
    }
    return b;
  }());
  add("finger_small.png", finger(16));
  add("finger_big.png", finger(32));
  // The game's cursor, drawn for a 1200-pixel-high game and scaled down to the game's height.
  out.emplace_back("assets/gfx/_hd/ui/finger.png", finger(64));
  out.emplace_back("assets/gfx/_hd/ui/doodads/white_rectangle.png", whiteRectangle(false));
  out.emplace_back("assets/gfx/_hd/ui/cursor.png", cursorArrow());
  out.emplace_back("assets/gfx/_hd/ui/doodads/white_rectangle_soft.png", whiteRectangle(true));
  out.emplace_back("assets/gfx/_hd/ui/doodads/pt_bubble.png", speechBubble());
  out.emplace_back("assets/gfx/_hd/ui/doodads/tutorial_arrow.png", tutorialArrow());
  // The sample speakers' portraits in both art styles, with the ghost forms.
  for (const auto& [style, w, h] : {std::tuple{"_hd", 96, 120}, std::tuple{"_orig", 48, 60}})
    for (const auto& [speaker, skin, cloth] :
         {std::tuple{"ash", 0xFFE0B090u, 0xFF6A3A8Au}, std::tuple{"mcguffin", 0xFFD8A070u, 0xFF3A6A4Au}})
      for (const bool ghost : {false, true})
        out.emplace_back(std::string("assets/gfx/") + style + "/ui/portraits/" + speaker +
                             (ghost ? "_ghost" : "") + "_happy.png",
                         portrait(w, h, skin, cloth, ghost));
  out.emplace_back("assets/gfx/_hd/ui/doodads/speech_bubble.png", enemyBubble(1));
  out.emplace_back("assets/gfx/_orig/ui/doodads/speech_bubble.png", enemyBubble(0.5));
  out.emplace_back("assets/gfx/_hd/ui/gem_frame.png", selectionFrame());
  out.emplace_back("assets/gfx/_hd/ui/credits/emblem.png", creditsEmblem());
  // The map preview's difficulty stars, full size and small (casual), and their outlines.
  for (const auto& [colour, fill, light] :
       {std::tuple{"grey", 0xFF8A8A90u, 0xFFB4B4BAu}, std::tuple{"blue", 0xFF3A78D0u, 0xFF7AAEF0u},
        std::tuple{"gold", 0xFFE0A820u, 0xFFF8D870u}}) {
    out.emplace_back(std::string("assets/gfx/_hd/ui/buttons/button_star_") + colour + ".png",
                     starStrip(48, fill, light));
    out.emplace_back(std::string("assets/gfx/_hd/ui/buttons/button_star_small_") + colour + ".png",
                     starStrip(32, fill, light));
  }
  out.emplace_back("assets/gfx/_hd/ui/buttons/star_outline.png", starOutline(48));
  out.emplace_back("assets/gfx/_hd/ui/buttons/star_small_outline.png", starOutline(32));
  for (const bool on : {true, false}) {
    out.emplace_back(std::string("assets/gfx/_hd/ui/buttons/music_") + (on ? "on" : "off") + ".png",
                     muteIcon(true, on));
    out.emplace_back(std::string("assets/gfx/_hd/ui/buttons/sound_") + (on ? "on" : "off") + ".png",
                     muteIcon(false, on));
  }
  for (const auto& [style, k] : {std::pair{"_orig", 1}, std::pair{"_hd", 2}}) {
    const std::string buttons = std::string("assets/gfx/") + style + "/ui/buttons/";
    out.emplace_back(buttons + "config_folder.png", saveScreenIcon(true, k));
    out.emplace_back(buttons + "mods.png", saveScreenIcon(false, k));
  }
  for (const bool up : {true, false})
    for (const bool over : {false, true})
      out.emplace_back(std::string("assets/gfx/_hd/ui/buttons/btn_scroll_") + (up ? "up" : "down") +
                           (over ? "_over" : "") + ".png",
                       scrollArrow(up, over));

  // The battle screen's chrome: the bottom panel and the selected unit's panel, and their
  // forms for wide screens.
  const std::string chrome = "assets/gfx/_hd/ui/chrome/";
  out.emplace_back(chrome + "battle_panel.png", battlePanel(400, 88, 0xFF2C3A4Au, 0xFF9C7A3Cu));
  out.emplace_back(chrome + "selected_panel.png", battlePanel(80, 192, 0xFF33303Eu, 0xFF9C7A3Cu));
  out.emplace_back(chrome + "wide/battle_panel.png", battlePanel(560, 88, 0xFF2C3A4Au, 0xFF9C7A3Cu));
  out.emplace_back(chrome + "wide/selected_panel.png",
                   battlePanel(120, 192, 0xFF33303Eu, 0xFF9C7A3Cu));
  // The defender panel's stats and traits back, plain and wide.
  out.emplace_back(chrome + "stats_panel.png", battlePanel(76, 92, 0xFF262433u, 0xFF6C5A3Cu));
  out.emplace_back(chrome + "wide/stats_panel.png", battlePanel(116, 92, 0xFF262433u, 0xFF6C5A3Cu));
  for (auto& g : glyphs()) out.push_back(std::move(g));
  addWaveBarArt(out);
  addPartyTitleBars(out);
  return out;
}

std::string manifestId(const std::string& path) {
  const std::string prefix = "assets/kite/kite-ui/";
  return path.rfind(prefix, 0) == 0 ? path.substr(7) : path;
}

}  // namespace uiImages
