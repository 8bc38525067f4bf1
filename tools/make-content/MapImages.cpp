#include "MapImages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <sstream>

#include "vexil/battle/BattleFieldUtility.h"

namespace mapImages {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Argb = uint32_t;

const char HARROW_FORD[] =
#include "maps/harrow_ford.inc"
    ;
const char THORN_WEIR[] =
#include "maps/thorn_weir.inc"
    ;

// The colours of the text pictures.
Argb colourOf(char c) {
  switch (c) {
    case 'd': return 0xFF400040u;  // the meadow's doodad spots (the default layer's colour)
    case 'o': return 0xFFFF8000u;  // the cairn tweak on the track
    case 'c': return 0xFFFF8001u;  // the cairn tweak on the meadow
    case 'g': return 0xFFC8A060u;  // gravel
    case 's': return 0xFF606060u;  // stone
    default: return 0xFF000000u;
  }
}

// A fixed hash of a pixel and a seed, 0 to 1: speckles that are the same on every machine.
double noise(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

Argb shade(Argb c, double f) {
  auto ch = [&](int s) {
    return Argb(std::clamp(std::lround(((c >> s) & 0xFF) * f), 0L, 255L)) << s;
  };
  return (c & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// Fills a w x h frame at (ox, oy) pixel by pixel; a colour of 0 leaves the pixel clear.
void frame(BitmapData& b, int32_t ox, int32_t oy, int32_t w, int32_t h,
           const std::function<Argb(int32_t x, int32_t y)>& at) {
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (Argb c = at(x, y)) b.setPixel32(ox + x, oy + y, c);
}

Ref<BitmapData> clear(int32_t w, int32_t h) {
  return make<BitmapData>(w, h, true, 0u);
}

constexpr int32_t T = 32;  // the art's tile ("tile" in the graphics table)

// A material with speckles of the seed.
Argb material(Argb base, int32_t x, int32_t y, uint32_t seed) {
  double n = noise(x, y, seed);
  return shade(base, n > 0.85 ? 1.2 : n < 0.15 ? 0.8 : 1.0);
}

// An "ev2" sheet: 3 x 18 tiles, each drawn for the neighbour code that maps to it: the
// material creeps in from the filled sides and corners; the filled square and its variants
// are the whole material.
Ref<BitmapData> ev2Sheet(Argb base, uint32_t seed) {
  auto b = clear(3 * T, 18 * T);
  const auto& remap = com::corvanta::vexil::BattleFieldUtility::TILE_REMAP_ARRAY();
  for (int32_t tile = 0; tile < 54; ++tile) {
    int32_t code = -1;
    for (size_t c = 0; c < remap.size() && code < 0; ++c)
      if (remap[c] == tile) code = int32_t(c);
    for (int32_t v : {10, 12, 13, 14, 16})
      if (tile == v) code = 1;
    if (code < 0) continue;  // 50 and 53 are never shown
    using B = com::corvanta::vexil::BattleFieldUtility;
    frame(*b, (tile % 3) * T, (tile / 3) * T, T, T, [&](int32_t x, int32_t y) -> Argb {
      double u = (x + 0.5) / T, v = (y + 0.5) / T;
      auto corner = [&](double cu, double cv) { return std::hypot(u - cu, v - cv) < 0.34; };
      bool in = code == 1 || ((code & B::NORTH) && v < 0.28) || ((code & B::SOUTH) && v > 0.72) ||
                ((code & B::WEST) && u < 0.28) || ((code & B::EAST) && u > 0.72) ||
                ((code & B::NORTH_EAST) && corner(1, 0)) ||
                ((code & B::SOUTH_EAST) && corner(1, 1)) ||
                ((code & B::SOUTH_WEST) && corner(0, 1)) ||
                ((code & B::NORTH_WEST) && corner(0, 0));
      return in ? material(base, x, y, seed + uint32_t(tile)) : 0;
    });
  }
  return b;
}

// A row of small things on clear ground, one a frame.
Ref<BitmapData> doodads(int32_t frames, Argb colour, uint32_t seed) {
  auto b = clear(frames * T, T);
  for (int32_t f = 0; f < frames; ++f) {
    double cu = 0.3 + 0.4 * noise(f, 1, seed), cv = 0.3 + 0.4 * noise(f, 2, seed);
    double r = 0.08 + 0.08 * noise(f, 3, seed);
    frame(*b, f * T, 0, T, T, [&](int32_t x, int32_t y) -> Argb {
      double d = std::hypot((x + 0.5) / T - cu, (y + 0.5) / T - cv);
      return d < r ? shade(colour, 1.1 - d / r * 0.4) : 0;
    });
  }
  return b;
}

// A cairn of stacked stones.
Ref<BitmapData> cairn(int32_t stones) {
  auto b = clear(T, T);
  for (int32_t s = 0; s < stones; ++s) {
    double cv = 0.8 - s * 0.2, r = 0.22 - s * 0.04;
    frame(*b, 0, 0, T, T, [&](int32_t x, int32_t y) -> Argb {
      double du = ((x + 0.5) / T - 0.5) / r, dv = ((y + 0.5) / T - cv) / (r * 0.7);
      return du * du + dv * dv < 1 ? material(0xFF8A8478u, x, y, 40 + uint32_t(s)) : 0;
    });
  }
  return b;
}

// Ten 64-pixel sigils in reading order: the start sigils of "a" to "e", then their ends.
Ref<BitmapData> sigils() {
  const Argb starts[] = {0xFFFF0000u, 0xFF00FFFFu, 0xFFFFFF00u, 0xFF00FF00u, 0xFFFF00FFu};
  auto b = clear(5 * 64, 2 * 64);
  for (int32_t i = 0; i < 10; ++i) {
    Argb c = i < 5 ? starts[i] : shade(starts[i - 5], 0.533);
    frame(*b, (i % 5) * 64, (i / 5) * 64, 64, 64, [&](int32_t x, int32_t y) -> Argb {
      double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
      // A ring; the end sigils have a dot in the middle too.
      if (d > 24 && d < 29) return c;
      if (i >= 5 && d < 8) return c;
      // Spokes by the letter: one for "a" up to five for "e".
      double a = std::atan2(y + 0.5 - 32, x + 0.5 - 32);
      int32_t spokes = i % 5 + 1;
      double k = std::fmod(a + 7 * M_PI, 2 * M_PI / spokes);
      return d > 10 && d < 22 && k < 0.18 ? shade(c, 0.8) : 0;
    });
  }
  return b;
}

}  // namespace

Ref<BitmapData> fromText(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string row;
    for (char c : line)
      if (c != '|') row += c;
    rows.push_back(row);
  }
  size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  auto b = make<BitmapData>(int32_t(width), int32_t(rows.size()), false, 0xFF000000u);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) b->setPixel32(int32_t(x), int32_t(y), colourOf(rows[y][x]));
  return b;
}

// The thumbnail's end and ally marker: a pale five-pointed star on a dark rim, so a tint
// colours it.
Ref<BitmapData> markerStar() {
  auto b = clear(64, 64);
  frame(*b, 0, 0, 64, 64, [](int32_t x, int32_t y) -> Argb {
    const double u = x + 0.5 - 32, v = y + 0.5 - 33;
    const double r = std::hypot(u, v), a = std::atan2(v, u) + std::numbers::pi / 2;
    // Radius of the star's edge at this angle: five points, the notches at 0.45.
    const double t = std::fmod(std::fabs(a) * 5 / (2 * std::numbers::pi), 1.0);
    const double edge = 28 * (0.45 + 0.55 * std::fabs(1 - 2 * t));
    if (r > edge) return 0u;
    return r > edge - 3 ? 0xFF1C1A14u : 0xFFF4F0E0u;
  });
  return b;
}

// The teleport marker: a violet spiral.
Ref<BitmapData> swirl() {
  auto b = clear(64, 64);
  frame(*b, 0, 0, 64, 64, [](int32_t x, int32_t y) -> Argb {
    const double u = x + 0.5 - 32, v = y + 0.5 - 32;
    const double r = std::hypot(u, v);
    if (r > 29) return 0u;
    const double a = std::atan2(v, u);
    const double arm = std::fmod(r / 5 - a / (2 * std::numbers::pi) * 2 + 8, 2.0);
    return arm < 1 ? 0xFFB070F0u : 0xFF40205Au;
  });
  return b;
}

std::vector<std::pair<std::string, Ref<BitmapData>>> all() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  out.emplace_back("assets/maps/harrow_ford.png", fromText(HARROW_FORD));
  out.emplace_back("assets/maps/thorn_weir.png", fromText(THORN_WEIR));
  // The bonus missions' grounds are the ford's and the weir's.
  out.emplace_back("assets/maps/ford_sweep.png", fromText(HARROW_FORD));
  out.emplace_back("assets/maps/weir_night.png", fromText(THORN_WEIR));
  // The side quest past the weir walks the weir's ground too.
  out.emplace_back("assets/maps/mire_path.png", fromText(THORN_WEIR));
  out.emplace_back("assets/gfx/_hd/tiles/star.png", markerStar());
  out.emplace_back("assets/gfx/_hd/tiles/swirl.png", swirl());
  const std::string tiles = "assets/gfx/_orig/tiles/";
  auto meadow = clear(T, T);
  frame(*meadow, 0, 0, T, T, [](int32_t x, int32_t y) { return material(0xFF4C8C3Cu, x, y, 1); });
  out.emplace_back(tiles + "tile_meadow.png", meadow);
  out.emplace_back(tiles + "tile_gravel.png", ev2Sheet(0xFFC8A060u, 100));
  out.emplace_back(tiles + "tile_stone.png", ev2Sheet(0xFF6A6A6Au, 200));
  out.emplace_back(tiles + "doodad_meadow.png", doodads(4, 0xFFE8D84Cu, 3));
  out.emplace_back(tiles + "doodad_stone.png", doodads(3, 0xFF4A4A4Au, 4));
  out.emplace_back(tiles + "feature_cairn_0.png", cairn(2));
  out.emplace_back(tiles + "feature_cairn_1.png", cairn(3));
  // The walk map's one-pixel tiles: clear, then the solid kinds.
  auto heat = clear(4, 1);
  for (int32_t i = 1; i < 4; ++i) heat->setPixel32(i, 0, 0xFFFF0000u | Argb(i * 80) << 8);
  out.emplace_back(tiles + "heat.png", heat);
  out.emplace_back("assets/gfx/_hd/tiles/sigils.png", sigils());
  auto box = clear(T, T);
  frame(*box, 0, 0, T, T, [](int32_t x, int32_t y) -> Argb {
    bool edge = x < 2 || y < 2 || x >= T - 2 || y >= T - 2;
    bool corner = (x < 8 || x >= T - 8) && (y < 8 || y >= T - 8);
    return edge && corner ? 0xFFFFFFFFu : 0;
  });
  out.emplace_back("assets/gfx/_orig/ui/battle_selecter.png", box);
  auto crater = clear(T, T);
  frame(*crater, 0, 0, T, T, [](int32_t x, int32_t y) -> Argb {
    double du = (x + 0.5 - 16) / 13, dv = (y + 0.5 - 18) / 8;
    double d = du * du + dv * dv;
    return d < 1 ? shade(0xFF3A2E22u, 0.6 + 0.4 * d) : 0;
  });
  out.emplace_back("assets/gfx/_orig/features/mcguffin_crater.png", crater);
  return out;
}

}  // namespace mapImages
