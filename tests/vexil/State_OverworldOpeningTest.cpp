// The world map's opening over the game's data: what it names to be decoded ahead is what it
// then loads, so the opening decodes none of its map's, nodes' or hero's pictures itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/OpeningFixture.h"
#include "vexil/enums/PearlType.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class State_OverworldOpeningTest : public testing::OpeningFixture {};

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
  const std::vector<std::string> layouts = {
      "assets/gfx/_hd/ui/finger.png", "kite/kite-ui/img/tooltip_arrow.png",
      "kite/kite-ui/img/button.png", "kite/kite-ui/img/button_toggle.png",
      "assets/gfx/_hd/ui/cursor.png"};
  for (const auto& id : decoded)
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), id), layouts.end())
        << id << " was decoded at the opening";
}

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
