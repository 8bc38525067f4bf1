#include "WorldMapArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "SkillArt.h"
#include "UIImages.h"

namespace worldMapArt {

namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

uint32_t lit(uint32_t rgb, double f) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = std::clamp(((rgb >> shift) & 0xFF) * f, 0.0, 255.0);
    out |= static_cast<uint32_t>(c + 0.5) << shift;
  }
  return out;
}

// A shaded ball lit from the upper left; frame 1 brighter, frames 2 and 3 with a white ring
// for the hero's node, frame 3 also brighter.
Ref<BitmapData> sphere(int32_t size, uint32_t rgb) {
  auto b = make<BitmapData>(size, size * 4, true, 0u);
  for (int32_t f = 0; f < 4; ++f) {
    const bool bright = f == 1 || f == 3;
    const bool ring = f >= 2;
    uiImages::paint(*b, 0, f * size, size, size, [&](double x, double y) -> uint32_t {
      const double u = x / size - 0.5, v = y / size - 0.5;
      const double r = std::sqrt(u * u + v * v);
      if (ring && r > 0.40 && r <= 0.49) return 0xFFFFFFFFu;
      if (r > 0.36) return 0u;
      const double hx = u + 0.12, hy = v + 0.12;
      const double light = 1.15 - std::sqrt(hx * hx + hy * hy) * 1.6 + (bright ? 0.35 : 0);
      const uint32_t rim = r > 0.32 ? 0x101010u : lit(rgb, std::max(0.35, light));
      return 0xFF000000u | rim;
    });
  }
  return b;
}

// A downward arrow over a short stem; the second frame sits a little lower, so the looping
// marker bobs.
Ref<BitmapData> marker(int32_t w, int32_t h) {
  return skillArt::sheet(w, h, 2, [](int32_t f, double u, double v) -> uint32_t {
    const double t = v - (f ? 0.08 : 0.0);
    const double x = std::fabs(u - 0.5);
    const bool stem = t >= 0.05 && t < 0.5 && x < 0.16;
    const bool head = t >= 0.45 && t <= 0.9 && x <= (0.9 - t) * 1.05;
    if (!stem && !head) return 0u;
    const bool rim = (stem && !head && x > 0.11) || (head && x > (0.9 - t) * 1.05 - 0.08) ||
                     t < 0.09;
    return rim ? 0xFF302008u : 0xFFFFD040u;
  });
}

// A five-pointed star inside a dark rim, its left half `left` and its right half `right` (the
// casual and easy results side by side in the split ones).
Ref<BitmapData> star(int32_t size, uint32_t left, uint32_t right) {
  auto b = make<BitmapData>(size, size, true, 0u);
  uiImages::paint(*b, 0, 0, size, size, [&](double x, double y) -> uint32_t {
    const double u = x / size - 0.5, v = y / size - 0.52;
    const double r = std::sqrt(u * u + v * v);
    const double a = std::atan2(v, u) + std::numbers::pi / 2;
    // Radius of the star's outline at this angle: five points of 0.48, dips of 0.2.
    const double k = std::fmod(a + 4 * std::numbers::pi, 2 * std::numbers::pi / 5) / (2 * std::numbers::pi / 5);
    const double edge = 0.2 + 0.28 * std::fabs(1 - 2 * k);
    if (r > edge) return 0u;
    if (r > edge - 0.07) return 0xFF201810u;
    return 0xFF000000u | (u < 0 ? left : right);
  });
  return b;
}

// A round dot of the lines between nodes.
Ref<BitmapData> dot(int32_t size) {
  auto b = make<BitmapData>(size, size, true, 0u);
  uiImages::paint(*b, 0, 0, size, size, [&](double x, double y) -> uint32_t {
    const double u = x / size - 0.5, v = y / size - 0.5;
    const double r = std::sqrt(u * u + v * v);
    if (r > 0.45) return 0u;
    return r > 0.3 ? 0xFF3A2410u : 0xFFF0E0B0u;
  });
  return b;
}

// The same bits every run for a cell's grain.
double grain(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

struct Terrain {
  const char* value;
  uint32_t rgb;   // the layer colour of its cells
  uint32_t base;  // the tiles' colour
  uint32_t seed;
};

// Default first; the others in the index's order.
constexpr Terrain TERRAINS[] = {{"grass", 0xFFFFFFu, 0x5E9A3Cu, 1},
                                {"water", 0x2060C0u, 0x2E66B8u, 2},
                                {"forest", 0x207020u, 0x245A22u, 3},
                                {"road", 0xC0A060u, 0xC2A468u, 4}};

// The strip of sixteen tiles of side `t` in the ALT order: tile n has the filled neighbours n
// (1 above, 2 right, 4 below, 8 left), except that 1, 2, 4 and 8 are the inner corners of a
// surrounded cell whose bottom-left, top-left, top-right or bottom-right diagonal is open.
Ref<BitmapData> tileStrip(int32_t t, const Terrain& terrain) {
  auto b = make<BitmapData>(t * 16, t, true, 0u);
  const double m = 0.18;  // the open margin, in tiles
  for (int32_t n = 0; n < 16; ++n) {
    uiImages::paint(*b, n * t, 0, t, t, [&](double x, double y) -> uint32_t {
      const double u = x / t, v = y / t;
      double d;  // distance inside the filled part, in tiles
      if (n == 1 || n == 2 || n == 4 || n == 8) {
        const double cx = (n == 4 || n == 8) ? 1 : 0, cy = (n == 1 || n == 8) ? 1 : 0;
        d = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy)) - m;
      } else {
        const bool up = n & 1, right = n & 2, down = n & 4, left = n & 8;
        const double dx0 = left ? 9 : u - m, dx1 = right ? 9 : 1 - m - u;
        const double dy0 = up ? 9 : v - m, dy1 = down ? 9 : 1 - m - v;
        const double dx = std::min(dx0, dx1), dy = std::min(dy0, dy1);
        // Rounded where two open sides meet.
        d = (dx < 0.2 && dy < 0.2) ? 0.2 - std::sqrt((0.2 - dx) * (0.2 - dx) + (0.2 - dy) * (0.2 - dy))
                                   : std::min(dx, dy);
      }
      if (d < 0) return 0u;
      const int32_t gx = static_cast<int32_t>(u * 8), gy = static_cast<int32_t>(v * 8);
      const double g = 0.9 + 0.2 * grain(gx + n * 8, gy, terrain.seed);
      const double shade = d < 0.07 ? 0.6 : g;
      return 0xFF000000u | lit(terrain.base, shade);
    });
  }
  return b;
}

// The sample map in cells of 20 pixels: at scale 1 wider and higher than a 16:9 game of 1080
// rows, so no window shows past its edges, and so much wider and higher that the view of any
// window can centre each site of the campaign (the 1680 x 1050 window's at scale 1 the
// tightest: its view's middle keeps 840 pixels from the sides and 525 from the top and bottom).
constexpr int32_t MAP_COLS = 128, MAP_ROWS = 72;
// The campaign's corner, where its nodes stand (40 x 30 cells), and its place on the map: the
// nodes at 850-1072 across and 544-678 down, inside every window's reach.
constexpr int32_t HOME_COLS = 40, HOME_ROWS = 30;
constexpr int32_t HOME_X = 35, HOME_Y = 22;

// Is the cell (x, y) of the sample map of the terrain? Grass lies everywhere; in the home
// corner a lake in the upper right with a river, woods in the lower left and a road along the
// nodes' row; further out the river runs on south, more woods and two more lakes. Drawn in the
// corner's own cells (h, r).
bool holds(const Terrain& terrain, int32_t x, int32_t y) {
  const std::string v = terrain.value;
  if (v == "grass") return true;
  const int32_t h = x - HOME_X, r = y - HOME_Y;
  auto inEllipse = [&](double cx, double cy, double rx, double ry) {
    const double dx = (h + 0.5 - cx) / rx, dy = (r + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1;
  };
  // Beyond the home corner, one column clear of it.
  const bool beyond = r >= HOME_ROWS || h > HOME_COLS || h < -1 || r < -1;
  if (v == "water") {
    // Two cells wide, so each row overlaps the next where the river steps aside.
    const int32_t bank = 28 - (r - 10) / 3;
    const bool river = r >= 10 && (h == bank || h == bank + 1);
    if (inEllipse(31, 6, 7, 4.5) || river) return true;
    return beyond && (inEllipse(74, 38, 12, 7) || inEllipse(56, 9, 4, 2.5) ||
                      inEllipse(-22, -9, 6, 4));
  }
  if (v == "forest") {
    if (inEllipse(7, 23, 6, 5) || inEllipse(15, 27, 4, 3) || inEllipse(4, 6, 3, 3)) return true;
    // The wood at the corner's bottom edge goes on below it.
    return beyond && (inEllipse(15, 32, 6, 3.5) || inEllipse(62, 24, 9, 6) ||
                      inEllipse(87, 11, 8, 6) || inEllipse(34, 45, 10, 5) ||
                      inEllipse(6, 47, 5, 5) || inEllipse(56, 48, 7, 4) ||
                      inEllipse(-18, 8, 7, 5) || inEllipse(12, -13, 9, 4));
  }
  if (v == "road") return r == 15 && h >= 6 && h <= 33;
  return false;
}

Ref<BitmapData> layer(const Terrain& terrain) {
  auto b = make<BitmapData>(MAP_COLS, MAP_ROWS, true, 0xFF000000u);
  for (int32_t y = 0; y < MAP_ROWS; ++y)
    for (int32_t x = 0; x < MAP_COLS; ++x)
      if (holds(terrain, x, y)) b->setPixel32(x, y, 0xFF000000u | terrain.rgb);
  return b;
}

// The tile of the strip (see tileStrip) that the terrain's layer shows at the cell (x, y), as
// the world map's tile layer picks it: a neighbour past the map's edge counts as filled; -1
// where the terrain is not.
int32_t altTile(const Terrain& terrain, int32_t x, int32_t y) {
  auto at = [&](int32_t cx, int32_t cy) {
    if (cx < 0 || cy < 0 || cx >= MAP_COLS || cy >= MAP_ROWS) return true;
    return holds(terrain, cx, cy);
  };
  if (!holds(terrain, x, y)) return -1;
  int32_t n = (at(x, y - 1) ? 1 : 0) + (at(x + 1, y) ? 2 : 0) + (at(x, y + 1) ? 4 : 0) +
              (at(x - 1, y) ? 8 : 0);
  if (n == 15) {
    const bool left = x > 0, right = x < MAP_COLS - 1, above = y > 0, below = y < MAP_ROWS - 1;
    if (left && below && !at(x - 1, y + 1)) n = 1;
    if (left && above && !at(x - 1, y - 1)) n = 2;
    if (right && above && !at(x + 1, y - 1)) n = 4;
    if (right && below && !at(x + 1, y + 1)) n = 8;
  }
  return n;
}

// --- the Tiled overworld ---

// The map of the original style at the HD scale of 2: a tile a cell of 40 pixels, its terrain
// the same land (holds), a tile layer a terrain over a ground of grass.
constexpr int32_t TILED_COLS = MAP_COLS, TILED_ROWS = MAP_ROWS, TILED_TILE = 40;
constexpr int32_t PIECE_W = 640, PIECE_H = 480;
constexpr int32_t PIECE_COLS = TILED_COLS * TILED_TILE / PIECE_W;
constexpr int32_t PIECE_ROWS = TILED_ROWS * TILED_TILE / PIECE_H;
// The terrains that have tiles (all but the default), in the order they are drawn.
constexpr const Terrain* TILED_TERRAINS[] = {&TERRAINS[1], &TERRAINS[2], &TERRAINS[3]};
// The props' first gid, past the terrain's sixteen tiles a terrain.
constexpr int32_t PROPS_GID = 100;

// The ground under the layers: the grass with a coarse grain. Drawn at full size and sampled
// for the smaller levels.
uint32_t ground(double x, double y) {
  const double g = 0.88 + 0.18 * grain(int32_t(x) / 32, int32_t(y) / 32, 5);
  return 0xFF000000u | lit(TERRAINS[0].base, g);
}

Ref<BitmapData> piece(int32_t col, int32_t row, double factor) {
  const int32_t w = static_cast<int32_t>(PIECE_W * factor), h = static_cast<int32_t>(PIECE_H * factor);
  auto b = make<BitmapData>(w, h, false, 0xFF000000u);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b->setPixel32(x, y, ground(col * PIECE_W + (x + 0.5) / factor, row * PIECE_H + (y + 0.5) / factor));
  return b;
}

Ref<BitmapData> tree(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> uint32_t {
    const double u = x / w - 0.5, v = y / h;
    if (v > 0.7) return std::fabs(u) < 0.08 ? 0xFF5A3A1Au : 0u;
    const double r = std::sqrt(u * u + (v - 0.38) * (v - 0.38) * 0.6);
    if (r > 0.42) return 0u;
    return 0xFF000000u | lit(0x2F6A28u, r > 0.36 ? 0.6 : 0.9 + 0.2 * grain(int32_t(x) / 4, int32_t(y) / 4, 9));
  });
  return b;
}

// Planks across a gap, rails on both long sides.
Ref<BitmapData> bridge(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  uiImages::paint(*b, 0, 0, w, h, [&](double x, double y) -> uint32_t {
    const double v = y / h;
    if (v < 0.14 || v > 0.86) return 0xFF4A2E14u;
    return 0xFF000000u | lit(0xA8783Cu, (int32_t(x * 8 / w * 3) % 2) ? 0.85 : 1.0);
  });
  return b;
}

// A house roof seen from above: two slopes and a ridge.
Ref<BitmapData> roof(int32_t w, int32_t h) {
  auto b = make<BitmapData>(w, h, true, 0u);
  uiImages::paint(*b, 0, 0, w, h, [&](double, double y) -> uint32_t {
    const double v = y / h;
    if (std::fabs(v - 0.5) < 0.04) return 0xFF5A1810u;
    const double shade = v < 0.5 ? 1.0 : 0.75;
    return 0xFF000000u | lit(0xB8402Cu, shade * ((int32_t(y * 10 / h) % 2) ? 0.9 : 1.0));
  });
  return b;
}

// A stone well: a grey ring round dark water.
Ref<BitmapData> well(int32_t side) {
  auto b = make<BitmapData>(side, side, true, 0u);
  uiImages::paint(*b, 0, 0, side, side, [&](double x, double y) -> uint32_t {
    const double u = x / side - 0.5, v = y / side - 0.5, r = std::sqrt(u * u + v * v);
    if (r > 0.48) return 0u;
    return r > 0.3 ? 0xFF8A8A90u : 0xFF1A3050u;
  });
  return b;
}

}  // namespace

std::vector<std::pair<std::string, Ref<BitmapData>>> tiledImages() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  const std::string root = "assets/tiled/overworld/";
  // A terrain's sixteen tiles one image each, cut from the HD style's strip of it.
  for (const Terrain* terrain : TILED_TERRAINS) {
    const Ref<BitmapData> strip = tileStrip(TILED_TILE, *terrain);
    for (int32_t n = 0; n < 16; ++n) {
      auto t = make<BitmapData>(TILED_TILE, TILED_TILE, true, 0u);
      t->copyPixels(*strip, vellum::geom::Rectangle(n * TILED_TILE, 0, TILED_TILE, TILED_TILE),
                    vellum::geom::Point{0, 0});
      out.emplace_back(root + "tiles/" + terrain->value + "_" + std::to_string(n) + ".png", t);
    }
  }
  out.emplace_back(root + "props/tree.png", tree(40, 60));
  out.emplace_back(root + "props/bridge.png", bridge(120, 48));
  out.emplace_back(root + "props/roof.png", roof(160, 120));
  const std::pair<const char*, double> levels[] = {{"1_00", 1}, {"0_67", 0.67}, {"0_50", 0.5}};
  for (const auto& [level, factor] : levels)
    for (int32_t row = 0, n = 0; row < PIECE_ROWS; ++row)
      for (int32_t col = 0; col < PIECE_COLS; ++col, ++n)
        out.emplace_back(root + "mip/" + level + "/" + std::to_string(n) + ".png", piece(col, row, factor));
  for (const auto& [style, k] : {std::pair{"_hd", 2}, std::pair{"_orig", 1}}) {
    const std::string folder = std::string("assets/gfx/") + style + "/worldmap/";
    out.emplace_back(folder + "bridge.png", bridge(60 * k, 24 * k));
    out.emplace_back(folder + "roof.png", roof(80 * k, 60 * k));
    out.emplace_back(folder + "well.png", well(16 * k));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> tiledTexts() {
  auto imageTile = [](int32_t id, const std::string& source, int32_t w, int32_t h) {
    return "  <tile id=\"" + std::to_string(id) + "\"><image width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" source=\"" + source + "\"/></tile>\n";
  };
  std::string map = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" +
                    std::to_string(TILED_COLS) + "\" height=\"" + std::to_string(TILED_ROWS) +
                    "\" tilewidth=\"40\" tileheight=\"40\">\n";
  map += " <tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"40\" tileheight=\"40\">\n";
  int32_t tileId = 0;
  for (const Terrain* terrain : TILED_TERRAINS)
    for (int32_t n = 0; n < 16; ++n)
      map += imageTile(tileId++, std::string("tiles/") + terrain->value + "_" + std::to_string(n) + ".png", 40, 40);
  map += " </tileset>\n";
  map += " <tileset firstgid=\"" + std::to_string(PROPS_GID) +
         "\" name=\"props\" tilewidth=\"160\" tileheight=\"120\">\n" +
         imageTile(0, "props/tree.png", 40, 60) + imageTile(1, "props/bridge.png", 120, 48) +
         imageTile(2, "props/roof.png", 160, 120) + " </tileset>\n";
  // A tile layer a terrain, each the original style's layer of it with the tiles its edges
  // take there; gid 0 lets the ground show. The first is "terrain", the map's size.
  for (size_t t = 0; t < std::size(TILED_TERRAINS); ++t) {
    const Terrain& terrain = *TILED_TERRAINS[t];
    const std::string name = t == 0 ? std::string("terrain") : std::string(terrain.value);
    map += " <layer name=\"" + name + "\" width=\"" + std::to_string(TILED_COLS) + "\" height=\"" +
           std::to_string(TILED_ROWS) + "\">\n  <data encoding=\"csv\">\n";
    for (int32_t y = 0; y < TILED_ROWS; ++y) {
      for (int32_t x = 0; x < TILED_COLS; ++x) {
        const int32_t n = altTile(terrain, x, y);
        map += std::to_string(n < 0 ? 0 : 1 + static_cast<int32_t>(t) * 16 + n);
        if (x + 1 < TILED_COLS || y + 1 < TILED_ROWS) map += ",";
      }
      map += "\n";
    }
    map += "  </data>\n </layer>\n";
  }
  auto object = [](int32_t id, int32_t gid, int32_t x, int32_t bottom, int32_t w, int32_t h) {
    return "  <object id=\"" + std::to_string(id) + "\" gid=\"" + std::to_string(gid) + "\" x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(bottom) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"/>\n";
  };
  // Trees stand inside the woods: on every other cell whose eight neighbours are wood too, so
  // a crown reaching into the cell above stays over wood. Under the lines' dots.
  map += " <objectgroup name=\"trees\">\n";
  int32_t id = 1;
  const Terrain& wood = TERRAINS[2];
  for (int32_t y = 1; y + 1 < TILED_ROWS; ++y)
    for (int32_t x = 1; x + 1 < TILED_COLS; ++x) {
      bool inner = true;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) inner = inner && holds(wood, x + dx, y + dy);
      if (inner && (x + y) % 2 == 0)
        map += object(id++, PROPS_GID, x * TILED_TILE, (y + 1) * TILED_TILE, 40, 60);
    }
  map += " </objectgroup>\n";
  map += " <objectgroup name=\"dots\"/>\n";
  // The index's features at their places (the index's pixels at draw scale 1 are two of the
  // map's): the bridge at 1125, 618; the house above the town at 818, 474.
  map += " <objectgroup name=\"bridge_left\">\n" +
         object(id++, PROPS_GID + 1, 2 * 1125, 2 * 618 + 48, 120, 48) + " </objectgroup>\n";
  map += " <objectgroup name=\"roof\">\n" +
         object(id++, PROPS_GID + 2, 2 * 818, 2 * 474 + 120, 160, 120) + " </objectgroup>\n";
  map += "</map>\n";
  return {{"assets/tiled/overworld/map.tmx", map}};
}

std::vector<std::pair<std::string, Ref<BitmapData>>> images() {
  std::vector<std::pair<std::string, Ref<BitmapData>>> out;
  const std::pair<const char*, uint32_t> kinds[] = {{"redsphere", 0xD83A30u},
                                                    {"bluesphere", 0x3A6AE0u},
                                                    {"goldsphere", 0xE8B830u},
                                                    {"purplesphere", 0x9A48C8u},
                                                    {"blacksphere", 0x404048u}};
  for (const auto& [style, size] : {std::pair{"_hd", 40}, std::pair{"_orig", 20}}) {
    const std::string folder = std::string("assets/gfx/") + style + "/";
    for (const auto& [name, rgb] : kinds)
      out.emplace_back(folder + "worldmap/" + name + ".png", sphere(size, rgb));
    const bool hd = std::string(style) == "_hd";
    out.emplace_back(folder + "ui/doodads/map_marker.png", hd ? marker(42, 80) : marker(21, 40));
    const int32_t starSide = hd ? 32 : 16;
    const uint32_t grey = 0x8A8A8Au, blue = 0x4A8AF0u, gold = 0xF0C030u;
    const std::pair<const char*, std::pair<uint32_t, uint32_t>> stars[] = {
        {"star_grey", {grey, grey}},           {"star_blue", {blue, blue}},
        {"star_gold", {gold, gold}},           {"star_grey_blue", {grey, blue}},
        {"star_grey_gold", {grey, gold}},      {"star_gold_blue", {gold, blue}},
        {"star_blue_gold", {blue, gold}}};
    for (const auto& [name, halves] : stars)
      out.emplace_back(folder + "worldmap/" + name + ".png", star(starSide, halves.first, halves.second));
    out.emplace_back(folder + "worldmap/dot.png", dot(hd ? 12 : 6));
    // The terrain tile sets: 20-pixel tiles, and the HD art at the HD scale of 2.
    for (const Terrain& terrain : TERRAINS)
      out.emplace_back(folder + "tiles/tile_overworld_" + terrain.value + ".png",
                       tileStrip(hd ? 40 : 20, terrain));
  }
  for (const Terrain& terrain : TERRAINS)
    out.emplace_back(std::string("assets/maps/overworld_") + terrain.value + ".png", layer(terrain));
  return out;
}

}  // namespace worldMapArt
