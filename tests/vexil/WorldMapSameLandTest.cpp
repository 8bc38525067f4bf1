// Both art styles draw the same world on the map: where the original style's terrain layers
// hold water, wood or road, the HD style's Tiled map shows them too, and where they hold grass
// it shows none of them; the index's bridge stands at the same place in both. Measured in the
// pictures of a new game's map at three window sizes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

enum class Land { Grass, Water, Wood, Road, Bridge, Other };

const char* nameOf(Land l) {
  switch (l) {
    case Land::Grass: return "grass";
    case Land::Water: return "water";
    case Land::Wood: return "wood";
    case Land::Road: return "road";
    case Land::Bridge: return "bridge";
    default: return "other";
  }
}

// A pixel's land by its colour, as both styles' art paints it (the grass light green, the wood
// dark green, the water blue, the road sand, the bridge's planks brown).
Land landOf(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (b > r && b > g + 20) return Land::Water;
  if (r > 150 && r > g && g > b + 30 && b > 80) return Land::Road;
  if (r >= 120 && r <= 200 && g >= 80 && g <= 140 && b < 80 && r > g + 30) return Land::Bridge;
  if (g > r && g > b && g < 115) return Land::Wood;
  if (g > r && g > b) return Land::Grass;
  return Land::Other;
}

// The land of a cell by the original style's layer images, the last drawn on top: the road
// over the wood over the water over the grass.
struct Layers {
  Ref<BitmapData> water, wood, road;
  bool has(const Ref<BitmapData>& layer, int32_t x, int32_t y, uint32_t rgb) const {
    return x >= 0 && y >= 0 && x < layer->width() && y < layer->height() &&
           layer->getPixel(x, y) == rgb;
  }
  Land land(int32_t x, int32_t y) const {
    if (has(road, x, y, 0xC0A060)) return Land::Road;
    if (has(wood, x, y, 0x207020)) return Land::Wood;
    if (has(water, x, y, 0x2060C0)) return Land::Water;
    return Land::Grass;
  }
  // A cell well inside its land, where the edges' margins leave the middle of both styles'
  // tiles alike: its four neighbours of the same land (the road, one row high, across).
  bool inner(int32_t x, int32_t y) const {
    const Land l = land(x, y);
    if (l == Land::Road) return land(x - 1, y) == l && land(x + 1, y) == l;
    return land(x - 1, y) == l && land(x + 1, y) == l && land(x, y - 1) == l &&
           land(x, y + 1) == l;
  }
};

struct Shot {
  Layers layers;  // the original style's terrain layers, as the map reads them
  Ref<BitmapData> picture;
  double left = 0, top = 0;  // the map's top-left corner in the window
  double cell = 0;           // a terrain cell's side in the window
  double bridgeX = 0, bridgeY = 0;  // the index's bridge's middle in the window
  double barTop = 0;
  int32_t w = 0, h = 0;

  // The land most of five points around (x, y) show; Other off the map's part in view.
  Land at(double x, double y, double dx, double dy) const {
    std::array<int, 6> votes{};
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, {-dx, 0.0}, {dx, 0.0}, {0.0, -dy}, {0.0, dy}}) {
      const int32_t px = static_cast<int32_t>(x + u), py = static_cast<int32_t>(y + v);
      if (px < 0 || py < 0 || px >= w || py >= barTop) return Land::Other;
      ++votes[static_cast<size_t>(landOf(picture->getPixel(px, py)))];
    }
    for (size_t i = 0; i < votes.size(); ++i)
      if (votes[i] >= 3) return static_cast<Land>(i);
    return Land::Other;
  }
  Land cellAt(int32_t cx, int32_t cy) const {
    return at(left + (cx + 0.5) * cell, top + (cy + 0.5) * cell, cell * 0.22, cell * 0.22);
  }
};

class WorldMapSameLandTest : public testing::StartUpFixture {
 protected:
  // A new game's map at that size in that art style, opened a second time and settled, and
  // its picture with the places the checks need.
  Shot shotOf(int32_t w, int32_t h, bool hd) {
    std::filesystem::remove_all(appData());
    if (hd)
      write(saves() + "options.xml",
            "<options><video><graphics><sprites value=\"hd\"/></graphics></video></options>");
    haveLocale();
    run({"-window", std::to_string(w) + "x" + std::to_string(h)});
    Shot s;
    if (stepUntil<State_Title>() < 0) return s;
    step();
    State_LoadGame::loadGame(1);
    if (acceptNaming() < 0 || stepUntil<State_Overworld>() < 0) return s;
    auto map = make<State_Overworld>();
    KtG::switchState(map);
    if (stepUntilSettledOn(map) < 0 || !map->_map || !map->_ui) return s;
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(map->_map->useTiledMap, hd);
    KtG::mouse->set_visible(false);
    step();
    s.w = w, s.h = h;
    s.picture = make<BitmapData>(w, h, false, 0xFF000000u);
    s.picture->draw(*game);
    const auto& cam = KtG::camera;
    const Ref<WorldMap>& m = map->_map;
    s.left = m->mapOffX - cam->scroll->x;
    s.top = m->mapOffY - cam->scroll->y;
    s.cell = m->atDrawScale(m->TILE_SIZE);
    // The original art's bridge is 60 x 24 at draw scale 1.
    s.bridgeX = m->atDrawScale(1125) + m->atDrawScale(30) - cam->scroll->x;
    s.bridgeY = m->atDrawScale(618) + m->atDrawScale(12) - cam->scroll->y;
    s.barTop = map->_ui->getAsset("chrome")->y;
    s.layers = {m->getLayerBmapData("water"), m->getLayerBmapData("forest"), m->getLayerBmapData("road")};
    stop();
    std::filesystem::remove_all(appData());
    return s;
  }
};

TEST_F(WorldMapSameLandTest, TheHdMapShowsTheOriginalsLandAtTheSamePlacesAtEverySize) {
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(what);
    const Shot original = shotOf(size.w, size.h, false);
    const Shot hd = shotOf(size.w, size.h, true);
    ASSERT_TRUE(original.picture && hd.picture);
    const Layers& layers = original.layers;
    ASSERT_TRUE(layers.water && layers.wood && layers.road);
    // Every inner cell both pictures show: the original draws it as its layers say (a site,
    // a line or the hero over it aside), and the HD map must draw the same land there.
    std::array<int, 6> seen{}, same{};
    std::string misses;
    for (int32_t y = 0; y < layers.water->height(); ++y)
      for (int32_t x = 0; x < layers.water->width(); ++x) {
        if (!layers.inner(x, y)) continue;
        const Land want = layers.land(x, y);
        if (original.cellAt(x, y) != want) continue;
        const Land got = hd.cellAt(x, y);
        if (got == Land::Other) continue;  // out of the HD view, or under its bar
        ++seen[size_t(want)];
        if (got == want) {
          ++same[size_t(want)];
        } else if (misses.size() < 400) {
          misses += " " + std::to_string(x) + "," + std::to_string(y) + ":" + nameOf(want) +
                    "->" + nameOf(got);
        }
      }
    for (const Land l : {Land::Grass, Land::Water, Land::Wood, Land::Road}) {
      SCOPED_TRACE(nameOf(l));
      // Each land is in view of both: the lake and the river, the woods, the road.
      EXPECT_GE(seen[size_t(l)], l == Land::Road ? 10 : 15);
      EXPECT_GE(same[size_t(l)], seen[size_t(l)] * 95 / 100) << misses;
    }
    // The index's bridge: its planks at the same place in both.
    EXPECT_EQ(original.at(original.bridgeX, original.bridgeY, original.cell * 0.8, original.cell * 0.2),
              Land::Bridge);
    EXPECT_EQ(hd.at(hd.bridgeX, hd.bridgeY, hd.cell * 0.8, hd.cell * 0.2), Land::Bridge)
        << "at " << hd.bridgeX << "," << hd.bridgeY;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
