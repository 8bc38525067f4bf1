// The world map's opening over the game's data: what it names to be decoded ahead is what it
// then loads, so the opening decodes none of its map's, nodes' or hero's pictures itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "vexil/DecodeAheadLibrary.h"
#include "vexil/OpeningFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/enums/PearlType.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/MapPieces.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class State_OverworldOpeningTest : public testing::OpeningFixture {};

// What the UI layer's own widgets (buttons, the cursor, the tooltip) draw, which the data
// does not name: all an opening after the hub may decode itself.
void expectOnlyTheUiLayersOwn(const std::vector<std::string>& decoded) {
  const std::vector<std::string> layouts = {
      "assets/gfx/_hd/ui/finger.png", "kite/kite-ui/img/tooltip_arrow.png",
      "kite/kite-ui/img/button.png", "kite/kite-ui/img/button_toggle.png",
      "assets/gfx/_hd/ui/cursor.png"};
  for (const auto& id : decoded)
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), id), layouts.end())
        << id << " was decoded at the opening";
}

// The hub on its way to the map names the map's pictures; the opening then decodes only what
// the UI layer's own widgets (buttons, the cursor, the tooltip) draw, which the data does not
// name.
TEST_F(State_OverworldOpeningTest, AfterTheHubTheOpeningDecodesOnlyTheUiLayersPictures) {
  auto screen = make<State_Overworld>();
  const auto ahead = screen->picturesAhead();
  EXPECT_EQ(make<State_Transition>()->picturesAhead(), ahead) << "the hub passes the list on";
  for (const char* id : {"assets/maps/overworld_grass.png",
                         "assets/gfx/_orig/tiles/tile_overworld_water.png",
                         "assets/gfx/_orig/worldmap/redsphere.png",
                         "assets/gfx/_orig/defenders/mcguffin.png",
                         "assets/gfx/_hd/ui/buttons/music_off.png"})
    EXPECT_NE(std::find(ahead.begin(), ahead.end(), id), ahead.end()) << id;
  const auto decoded = openAfterDecodingAhead(screen, ahead);
  ASSERT_EQ(KtG::get_state(), screen);
  ASSERT_TRUE(screen->charSprite);
  expectOnlyTheUiLayersOwn(decoded);
}

// The ground pieces of the map's base the view shows now.
std::vector<std::string> shownPieces(const Ref<State_Overworld>& screen) {
  std::vector<std::string> ids;
  if (!screen->_map || !screen->_map->group_base) return ids;
  for (const auto& piece : *screen->_map->group_base->get_members())
    if (piece && piece->visible && piece->graphic && piece->graphic->key) ids.push_back(*piece->graphic->key);
  return ids;
}

bool isPiece(const std::string& id) { return id.find("/mip/") != std::string::npos; }

// A window of each shape, the widest far wider than high.
struct Window {
  int32_t width, height;
};

class State_OverworldHdOpeningTest : public testing::OpeningFixture,
                                     public ::testing::WithParamInterface<Window> {
 protected:
  State_OverworldHdOpeningTest() {
    windowWidth = GetParam().width;
    windowHeight = GetParam().height;
  }
};

// In the HD style the ground is pieces that together far outgrow a window: the ones the
// opening shows are named ahead to the pieces' own worker, so it decodes none itself (nor
// the tiles over them), and every later opening finds them held: it asks for none and decodes
// no piece at all. A window far wider than high shows more pieces than the budget of the
// screen's list or of those held: the first opening decoded some itself, the later each again.
TEST_P(State_OverworldHdOpeningTest, TheGroundShownIsDecodedAheadOnceAndThenHeldAtEveryOpening) {
  hub->options = test::spriteModeOptions(true);
  ASSERT_EQ(KtG::width, GetParam().width);
  const testing::DecodeAheadLibrary files;
  KtG::switchState(make<kite::KtState>());
  pump(1);
  vellum::Assets::cache.clear();
  KtG::bitmap->clearCache();
  auto screen = make<State_Overworld>();
  const size_t before = MapPieces::decodes();
  const auto ahead = screen->picturesAhead();
  for (const auto& id : ahead) EXPECT_FALSE(isPiece(id)) << id << " is the pieces' worker's";
  vellum::Assets::decodeAhead(ahead);
  vellum::Assets::settleDecodesAhead();
  MapPieces::settle();
  const size_t asked = MapPieces::decodes();
  EXPECT_GT(asked, before) << "the pieces shown were asked of the worker";
  std::vector<std::string> decoded;
  vellum::Assets::watchDecodes(&decoded);
  KtG::switchState(screen);
  pump(1);
  vellum::Assets::watchDecodes(nullptr);
  ASSERT_EQ(KtG::get_state(), screen);
  ASSERT_TRUE(screen->_map && screen->_map->useTiledMap);
  EXPECT_EQ(MapPieces::decodes(), asked) << "the opening decoded a piece itself";
  // Nor the tiled map's tiles.
  expectOnlyTheUiLayersOwn(decoded);
  const std::vector<std::string> shown = shownPieces(screen);
  ASSERT_FALSE(shown.empty());
  EXPECT_LT(shown.size(), screen->_map->group_base->get_members()->size()) << "the window shows a part";

  for (int32_t opening = 2; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    KtG::switchState(make<kite::KtState>());
    pump(1);
    const size_t decodes = MapPieces::decodes();
    auto again = make<State_Overworld>();
    for (const auto& id : again->picturesAhead()) EXPECT_FALSE(isPiece(id)) << id;
    std::vector<std::string> decodedAgain;
    vellum::Assets::watchDecodes(&decodedAgain);
    KtG::switchState(again);
    pump(1);
    vellum::Assets::watchDecodes(nullptr);
    ASSERT_EQ(KtG::get_state(), again);
    EXPECT_EQ(MapPieces::decodes(), decodes) << "a piece was decoded again";
    for (const auto& id : decodedAgain) EXPECT_FALSE(isPiece(id)) << id;
    const std::vector<std::string> shownAgain = shownPieces(again);
    for (const auto& id : shown)
      EXPECT_NE(std::find(shownAgain.begin(), shownAgain.end(), id), shownAgain.end()) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, State_OverworldHdOpeningTest,
                         ::testing::Values(Window{800, 600}, Window{1920, 1080},
                                           Window{2560, 1080}, Window{3840, 1080}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// A town left pending is what the hub enters, so its list is the town's, not the map's.
TEST_F(State_OverworldOpeningTest, AHubWithAPendingTownNamesTheTownsPictures) {
  // The map reads the towns the town's list is made from.
  KtG::switchState(make<State_Overworld>());
  pump(1);
  State_Overworld::setPending("ford_market", enums::PearlType::Place);
  const auto ahead = make<State_Transition>()->picturesAhead();
  State_Overworld::setPending("", enums::PearlType::Place);
  EXPECT_FALSE(ahead.empty());
  EXPECT_EQ(ahead, State_Town::picturesFor("ford_market"));
  EXPECT_NE(ahead, State_Overworld::picturesFor());
}

}  // namespace
}  // namespace com::corvanta::vexil
