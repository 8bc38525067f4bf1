#include "EffectArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "vellum/text/DefaultFonts.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextRenderer.h"
#include "vexil/effects/NumberEffect.h"

namespace effectArt {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

constexpr double PI = std::numbers::pi;
constexpr int32_t HD = 4;

uint32_t argb(double a, uint32_t rgb) {
  const auto alpha = static_cast<uint32_t>(std::clamp(a, 0.0, 1.0) * 255 + 0.5);
  return alpha << 24 | (rgb & 0xFFFFFFu);
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
    out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5) << shift;
  }
  return out;
}

// A frame as a field over u, v in 0..1 across the frame; t runs 0..1 over the animation and
// `death` says which of the two animations the frame belongs to.
using Field = std::function<uint32_t(double u, double v, double t, bool death)>;

double ring(double d, double radius, double width) {
  return std::max(0.0, 1 - std::fabs(d - radius) / width);
}

// Smooth pseudo-noise of two whole cells, the same on every machine.
double hash(int32_t x, int32_t y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Value noise: the cells' hashes blended smoothly in between.
double smoothNoise(double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  auto ease = [](double d) { return d * d * (3 - 2 * d); };
  const double sx = ease(x - fx), sy = ease(y - fy);
  const double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * sx;
  const double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

uint32_t dust(double u, double v, double t, bool) {
  // The quake's haze: soft clouds of dust sinking over the field, thinning at the borders.
  const double n =
      0.6 * smoothNoise(u * 6, v * 6 - t * 3) + 0.4 * smoothNoise(u * 12 + 3, v * 12 - t * 6);
  const double edge = std::clamp(std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * 5, 0.0, 1.0);
  const double a = std::clamp((n - 0.35) / 0.4, 0.0, 1.0) * 0.55 * edge;
  return argb(a, mix(0xC8B090, 0x806848, n));
}

uint32_t deathDefender(double u, double v, double t, bool death) {
  // A white burst that widens into a grey ring and fades.
  const double d = std::hypot(u - 0.5, v - 0.55);
  const double phase = death ? 0.5 + t * 0.5 : t * 0.5;
  const double a = ring(d, 0.05 + 0.4 * phase, 0.06 + 0.05 * phase) * (1 - phase) +
                   std::max(0.0, 0.25 - d) * 4 * (1 - phase) * (1 - phase);
  return argb(a, mix(0xFFFFF0, 0x9090A0, phase));
}

uint32_t psiGet(double u, double v, double t, bool death) {
  // A violet ball with a bright core that pulses; dying, it shrinks to a spark.
  const double d = std::hypot(u - 0.5, v - 0.5);
  const double r = death ? 0.4 * (1 - t) + 0.02 : 0.34 + 0.06 * std::sin(t * 2 * PI);
  const double a = std::clamp((r - d) / 0.08, 0.0, 1.0);
  return argb(a, mix(0xFFFFFF, 0xA040FF, d / std::max(r, 0.01)));
}

uint32_t darkSmoke(double u, double v, double t, bool death) {
  // Puffs that rise and thin out.
  const double rise = (death ? 0.5 + 0.5 * t : 0.5 * t) * 0.3;
  double a = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const double cx = 0.3 + 0.2 * i, cy = 0.7 - 0.15 * i - rise;
    const double r = 0.18 + 0.04 * std::sin((t + i) * 2 * PI);
    a = std::max(a, std::clamp((r - std::hypot(u - cx, v - cy)) / 0.08, 0.0, 1.0));
  }
  const double grain = hash(static_cast<int32_t>(u * 16), static_cast<int32_t>(v * 16));
  return argb(a * (0.55 + 0.2 * grain) * (death ? 1 - t : 1), 0x201828);
}

uint32_t exaltedBarrier(double u, double v, double t, bool death) {
  // A golden ring with a turning bright arc.
  const double d = std::hypot(u - 0.5, v - 0.5);
  const double angle = std::atan2(v - 0.5, u - 0.5) / (2 * PI) + 0.5;
  const double arc = 0.5 + 0.5 * std::cos((angle - t) * 2 * PI);
  const double fade = death ? 1 - t : 1;
  const double radius = death ? 0.4 + 0.08 * t : 0.4;
  return argb(ring(d, radius, 0.08) * (0.5 + 0.5 * arc) * fade, mix(0xFFC030, 0xFFFFE0, arc));
}

uint32_t spark(double u, double v, double t, bool death) {
  const double d = std::hypot(u - 0.5, v - 0.5);
  const double r = death ? 0.3 * (1 - t) : 0.2 + 0.1 * t;
  return argb(std::clamp((r - d) / 0.1, 0.0, 1.0), mix(0xFFF0A0, 0xFF8020, d / 0.4));
}

uint32_t wave(double u, double v, double t, bool death) {
  // A flat ring on the water, widening.
  const double d = std::hypot((u - 0.5) * 2, (v - 0.5) * 2);
  const double fade = death ? 1 - t : 1;
  return argb((ring(d, 0.55 + 0.3 * t, 0.16) * 0.8) * fade, 0xC8E8FF);
}

uint32_t splash(double u, double v, double t, bool death, bool front) {
  // Droplets thrown up and falling back; the back half sits higher and paler.
  const double phase = death ? 0.5 + 0.5 * t : 0.5 * t;
  double a = 0;
  for (int32_t i = 0; i < 6; ++i) {
    const double spread = (i - 2.5) / 2.5;
    const double cx = 0.5 + spread * 0.4 * phase;
    const double cy = 0.95 - (1.6 - std::fabs(spread)) * 0.6 * std::sin(PI * phase);
    a = std::max(a, std::clamp((0.07 - std::hypot(u - cx, v - cy)) / 0.03, 0.0, 1.0));
  }
  return argb(a * (front ? 1 : 0.7) * (1 - phase * 0.5), front ? 0xE8F8FF : 0xA8D0F0);
}

// The shadow's frames, from the creature shadow's frame widths (in squares): a soft dark oval
// as wide as the frame's share of the widest.
constexpr double SHADOW_WIDTHS[] = {0.075, 0.175, 0.275, 0.4, 0.55, 0.75, 0.8};

uint32_t shadowOval(double u, double v, double t, bool) {
  const double w = SHADOW_WIDTHS[std::clamp(static_cast<int32_t>(t * 7 + 0.5), 0, 6)] / 0.8;
  const double d = std::hypot((u - 0.5) / (0.5 * w), (v - 0.5) / (0.5 * std::max(w, 0.3)));
  return argb(std::clamp((1 - d) / 0.35, 0.0, 1.0) * 0.8, 0x000000);
}

uint32_t death(double u, double v, double t, bool) {
  // A puff of pale smoke that swells and thins while three motes drift up.
  const double d = std::hypot(u - 0.5, v - 0.6);
  const double r = 0.12 + 0.3 * t;
  double a = std::clamp((r - d) / 0.1, 0.0, 1.0) * (1 - t) * 0.85;
  for (int32_t i = 0; i < 3; ++i) {
    const double cx = 0.3 + 0.2 * i, cy = 0.55 - 0.4 * t - 0.05 * i;
    a = std::max(a, std::clamp((0.05 - std::hypot(u - cx, v - cy)) / 0.02, 0.0, 1.0) * (1 - t));
  }
  return argb(a, mix(0xF0ECE0, 0x807870, t));
}

uint32_t twinkle(double u, double v, double t, bool) {
  // A four-pointed star that swells and fades once over the animation.
  const double du = std::fabs(u - 0.5), dv = std::fabs(v - 0.5);
  const double size = std::sin(PI * (t + 0.5 / 6));
  const double arms = std::max(std::max(0.0, 1 - du / (0.5 * size)) * std::max(0.0, 1 - dv / 0.06),
                               std::max(0.0, 1 - dv / (0.5 * size)) * std::max(0.0, 1 - du / 0.06));
  const double core = std::max(0.0, 1 - std::hypot(du, dv) / (0.18 * size + 0.01));
  return argb(std::max(arms, core) * size, mix(0xFFFFFF, 0xFFF0A0, std::hypot(du, dv) * 2));
}

Ref<BitmapData> paint(const EffectSheet& s, int32_t scale, const Field& field) {
  const int32_t fw = s.width * scale, fh = s.height * scale;
  const int32_t count = s.defaultFrames + s.deathFrames;
  auto b = make<BitmapData>(count * fw, fh, true, 0u);
  for (int32_t f = 0; f < count; ++f) {
    const bool death = f >= s.defaultFrames;
    const int32_t n = death ? s.deathFrames : s.defaultFrames;
    const double t = double(death ? f - s.defaultFrames : f) / n;
    for (int32_t j = 0; j < fh; ++j)
      for (int32_t i = 0; i < fw; ++i)
        b->setPixel32(f * fw + i, j, field((i + 0.5) / fw, (j + 0.5) / fh, t, death));
  }
  return b;
}

uint32_t spitGlob(double u, double v, double t, bool) {
  // A green glob that wobbles as it flies, a pale highlight on its upper side.
  const double wobble = 0.04 * std::sin(t * 2 * PI);
  const double d = std::hypot((u - 0.5) / (0.32 + wobble), (v - 0.5) / (0.32 - wobble));
  if (d > 1) return 0;
  if (std::hypot(u - 0.42, v - 0.4) < 0.08) return argb(1, 0xE8FFD0);
  return argb(std::clamp((1 - d) / 0.2, 0.0, 1.0), mix(0x90E040, 0x407818, d));
}

// A projectile sheet of `frames` square frames of `side` in a row: an arrow pointing right
// (angle 0), shaft, head and fletching.
Ref<BitmapData> arrow(int32_t side, int32_t frames) {
  auto b = make<BitmapData>(side * frames, side, true, 0u);
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) {
        const double u = (x + 0.5) / side, v = (y + 0.5) / side, dv = std::fabs(v - 0.5);
        uint32_t c = 0;
        if (u > 0.15 && u < 0.75 && dv < 0.05) c = 0xFF8A5A2Au;               // shaft
        if (u >= 0.7 && u < 0.95 && dv < (0.95 - u) * 0.8) c = 0xFFD0D0D8u;   // head
        if (u < 0.3 && dv > 0.04 && dv < 0.04 + (0.3 - u) * 0.6 + 0.02 * f) c = 0xFFE04030u;
        if (c) b->setPixel32(f * side + x, y, c);
      }
  return b;
}

// A white disc with a soft rim: the pixel wind tints one per colour, so it carries no hue.
Ref<BitmapData> blob(int32_t side) {
  auto b = make<BitmapData>(side, side, true, 0u);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const double dx = (x + 0.5) / side - 0.5, dy = (y + 0.5) / side - 0.5;
      const double d = std::sqrt(dx * dx + dy * dy) * 2;
      const double a = std::clamp((1 - d) / 0.35, 0.0, 1.0);
      if (a > 0) b->setPixel32(x, y, (static_cast<uint32_t>(a * 255) << 24) | 0xFFFFFFu);
    }
  return b;
}

// --- status icons: a round badge of the status's colour with a pale symbol ---

struct StatusLook {
  const char* kind;
  uint32_t fill;
  char symbol;  // d drop, D drop upside down (flame), s star, x snowflake, v chevron, q question
};
constexpr StatusLook STATUS_LOOKS[] = {
    {"slow", 0x3868C0, 'v'},   {"stun", 0xC8A020, 's'},  {"poison", 0x4C9A30, 'd'},
    {"burn", 0xD05A18, 'D'},   {"chill", 0x58A8D8, 'x'}, {"freeze", 0x2878B0, 'x'},
    {"bleed", 0xA82030, 'd'},  {"confused", 0x8050B0, 'q'},
};

double symbolCover(char symbol, double u, double v) {
  const double x = (u - 0.5) * 2, y = (v - 0.5) * 2;  // -1..1
  switch (symbol) {
    case 'd':
    case 'D': {
      const double yy = symbol == 'd' ? y : -y;
      // A drop: a disc below, narrowing to a point above.
      const double disc = std::hypot(x, yy - 0.15) < 0.38 ? 1 : 0;
      const double cone = yy > -0.6 && yy < 0.15 && std::fabs(x) < (yy + 0.6) * 0.5 ? 1 : 0;
      return std::max(disc, cone);
    }
    case 's': {
      const double r = std::hypot(x, y), a = std::atan2(y, x);
      return r < 0.28 + 0.3 * std::pow(std::fabs(std::cos(2.5 * a)), 3) ? 1 : 0;
    }
    case 'x': {
      const double thin = 0.1;
      const bool arm = (std::fabs(x) < thin || std::fabs(y) < thin ||
                        std::fabs(x - y) < thin * 1.4 || std::fabs(x + y) < thin * 1.4);
      return arm && std::hypot(x, y) < 0.62 ? 1 : 0;
    }
    case 'v': {
      // Two chevrons pointing down.
      for (double top : {-0.45, 0.0})
        if (std::fabs(y - top - std::fabs(x) * -0.7 - 0.35) < 0.13 && std::fabs(x) < 0.5) return 1;
      return 0;
    }
    default: {
      const double r = std::hypot(x, y + 0.2);
      const bool hook = r > 0.2 && r < 0.42 && !(y > -0.2 && x < 0);
      const bool stem = std::fabs(x) < 0.1 && y > 0.2 && y < 0.42;
      const bool dot = std::hypot(x, y - 0.6) < 0.12;
      return hook || stem || dot ? 1 : 0;
    }
  }
}

Ref<BitmapData> statusIcon(const StatusLook& look, int32_t side) {
  auto b = make<BitmapData>(side, side, true, 0u);
  for (int32_t j = 0; j < side; ++j)
    for (int32_t i = 0; i < side; ++i) {
      const double u = (i + 0.5) / side, v = (j + 0.5) / side;
      const double d = std::hypot(u - 0.5, v - 0.5);
      if (d > 0.48) continue;
      uint32_t c = d > 0.42 ? 0x181418 : mix(look.fill, 0x101010, d * 0.8);
      if (d <= 0.42 && symbolCover(look.symbol, u, v) > 0) c = 0xF4F0E4;
      b->setPixel32(i, j, argb(1, c));
    }
  return b;
}

Field fieldOf(const std::string& name) {
  using namespace std::placeholders;
  if (name == "death_defender") return deathDefender;
  if (name == "shadow") return shadowOval;
  if (name == "death") return death;
  if (name == "psi_get") return psiGet;
  if (name == "dark_smoke") return darkSmoke;
  if (name == "exalted_barrier") return exaltedBarrier;
  if (name == "wave_pond") return wave;
  if (name == "splash_front_pond") return std::bind(splash, _1, _2, _3, _4, true);
  if (name == "twinkle") return twinkle;
  if (name == "spit_glob") return spitGlob;
  if (name == "fx_dust") return dust;
  if (name == "splash_back_pond") return std::bind(splash, _1, _2, _3, _4, false);
  return spark;
}

// --- glyph sheets of the floating numbers ---

struct GlyphSheet {
  const char* path;
  const std::string* glyphs;
  const char* face;
  int32_t cellWidth, cellHeight, columns;
  double pixelSize;
};

// The characters of a UTF-8 text, each as its own bytes.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// White glyphs, each centred in its cell; the numbers' outline comes from their records.
Ref<BitmapData> glyphSheet(const GlyphSheet& s) {
  const std::vector<std::string> chars = characters(*s.glyphs);
  const int32_t count = static_cast<int32_t>(chars.size());
  const int32_t rows = (count + s.columns - 1) / s.columns;
  auto sheet = make<BitmapData>(s.columns * s.cellWidth, rows * s.cellHeight, true, 0u);
  auto font = vellum::text::Font::fromFile(std::string(vellum::text::DefaultFonts::FOLDER) + s.face);
  auto face = font->styledFace(false, false).face;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& one = chars[static_cast<size_t>(i)];
    const char32_t code = vellum::text::TextLayout::decodeUtf8(one)[0];
    if (!face || face->glyphIndex(code) == 0) continue;  // the face has no such glyph
    vellum::text::TextLayoutRun run;
    run.length = 1;
    run.style.font = font;
    run.style.size = s.pixelSize;
    run.style.color = 0xFFFFFFFFu;
    vellum::text::TextLayout layout;
    layout.layout(one, {run}, {1000, false, false, false});
    const double gutter = vellum::text::TextLayout::GUTTER;
    const int32_t cx = (i % s.columns) * s.cellWidth, cy = (i / s.columns) * s.cellHeight;
    const double tx = cx + std::floor((s.cellWidth - layout.textWidth()) / 2) - gutter;
    const double ty = cy + std::floor((s.cellHeight - layout.textHeight()) / 2) - gutter;
    const vellum::geom::Rectangle clip(cx, cy, s.cellWidth, s.cellHeight);
    vellum::text::TextRenderer::draw(layout, *sheet, tx, ty, &clip);
  }
  return sheet;
}

}  // namespace

const std::vector<EffectSheet>& sheets() {
  static const std::vector<EffectSheet> list = {
      {"spark", 32, 32, 3, 3},          {"death_defender", 32, 32, 6, 4},
      {"psi_get", 16, 16, 6, 4},        {"dark_smoke", 24, 24, 6, 4},
      {"exalted_barrier", 32, 32, 6, 4}, {"wave_pond", 32, 12, 6, 3},
      {"splash_front_pond", 32, 24, 4, 4}, {"splash_back_pond", 32, 24, 4, 4},
      {"shadow", 32, 12, 7, 0},          {"death", 32, 32, 6, 0},
      {"ember", 16, 16, 5, 1},          {"ember_burst", 32, 32, 6, 1},
      {"twinkle", 16, 16, 6, 0},        {"spit_glob", 16, 16, 4, 0},
      {"fx_dust", 48, 48, 6, 0},
  };
  return list;
}

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  for (const EffectSheet& s : sheets()) {
    out.emplace_back(std::string("assets/gfx/_orig/effects/") + s.name + ".png",
                     paint(s, 1, fieldOf(s.name)));
    out.emplace_back(std::string("assets/gfx/_hd/effects/") + s.name + ".png",
                     paint(s, HD, fieldOf(s.name)));
  }
  // Status icons, one square frame each (the effect is named after the status, the graphic
  // "status_" + the status).
  for (const StatusLook& look : STATUS_LOOKS) {
    out.emplace_back(std::string("assets/gfx/_orig/effects/status_") + look.kind + ".png",
                     statusIcon(look, 16));
    out.emplace_back(std::string("assets/gfx/_hd/effects/status_") + look.kind + ".png",
                     statusIcon(look, 16 * HD));
  }
  // The archer's arrow, a projectile sheet of its own (no effect): high-definition frames are
  // squares as high as the image.
  out.emplace_back("assets/gfx/_orig/effects/arrow.png", arrow(16, 1));
  out.emplace_back("assets/gfx/_hd/effects/arrow.png", arrow(64, 1));
  // The pixel wind's blobs, twice the height they are shown at on a 600-pixel screen.
  out.emplace_back("assets/gfx/_hd/effects/blob_big.png", blob(16));
  out.emplace_back("assets/gfx/_hd/effects/blob_medium.png", blob(8));
  out.emplace_back("assets/gfx/_hd/effects/blob_small.png", blob(4));
  using com::corvanta::vexil::NumberEffect;
  const GlyphSheet glyphs[] = {
      {"assets/gfx/numbers/num_orig.png", &NumberEffect::NUM_CHARS, "DejaVuSansMono-Bold.ttf", 8, 12, 10, 11},
      {"assets/gfx/numbers/all_orig.png", &NumberEffect::ALL_CHARS, "DejaVuSans-Bold.ttf", 8, 12, 21, 9},
      {"assets/gfx/numbers/num_hd.png", &NumberEffect::NUM_CHARS, "DejaVuSansMono-Bold.ttf", 16, 24, 10, 22},
      {"assets/gfx/numbers/all_hd.png", &NumberEffect::ALL_CHARS, "DejaVuSans-Bold.ttf", 20, 28, 21, 20},
  };
  for (const GlyphSheet& g : glyphs) out.emplace_back(g.path, glyphSheet(g));
  return out;
}

}  // namespace effectArt
