// The party screen's opening over the game's data: what it names to be decoded ahead is what
// it then loads, so the opening decodes none of its heroes', gems' or rewards' pictures itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "loom/Assets.h"
#include "vexil/OpeningFixture.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_Transition.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class State_PartyOpeningTest : public testing::OpeningFixture {
 protected:
  void SetUp() override {
    OpeningFixture::SetUp();
    if (!hub->factory_defender) hub->factory_defender = make<Factory_Defender>();
    // The protected hero, wearing its charm as a new game's does, and a hero of each of two
    // classes.
    hub->party_data = make<PartyData>();
    const auto keeper = make<Character>("mcguffin", "keeper", "Wren");
    for (const auto& c : {keeper, make<Character>("berserker", "ox", "Brannoc"),
                          make<Character>("archer", "bow1", "Ysolde")})
      hub->party_data->addCharacter(c);
    const auto charm = hub->party_data->_inventory->addItem(
        make<InventoryEntry>(enums::ItemClass::Accessory, "charm", 1));
    hub->party_data->equipItem(keeper, charm, 0);
  }
};

// After a won battle the hub names the party screen's pictures, and from the map the screen
// names them itself, the strips of the items the heroes wear among them; either way its
// opening then decodes none but the UI state's own cursor, which the screen before it holds
// already on the road.
TEST_F(State_PartyOpeningTest, TheOpeningDecodesNoneOfItsPicturesItself) {
  const auto won = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true,
                                          false, 40.0, 25.0, nullptr);
  const struct {
    const char* what;
    Ref<RewardParameters> rewards;
  } openings[] = {{"after a won battle", won}, {"from the map", nullptr}};
  for (const auto& o : openings) {
    auto screen = o.rewards ? make<State_Party>(enums::GameState::Transition, o.rewards)
                            : make<State_Party>(enums::GameState::Overworld);
    const auto ahead = screen->picturesAhead();
    if (o.rewards) {
      EXPECT_EQ(make<State_Transition>(nullptr, o.rewards)->picturesAhead(), ahead)
          << "the hub passes the list on";
    }
    std::vector<std::string> named = {"assets/gfx/_orig/defenders/mcguffin_crop.png",
                                      "assets/gfx/_orig/defenders/berserker_crop_cloak.png",
                                      "assets/gfx/_orig/defenders/archer_plain_crop.png",
                                      "assets/gfx/_hd/ui/doodads/pt_bubble.png",
                                      "assets/gfx/_hd/ui/doodads/orbs.png",
                                      "assets/gfx/_hd/ui/gem_frame.png",
                                      "kite/kite-ui/img/check_box.png",
                                      "assets/gfx/_orig/items/accessory_charm.png",
                                      "assets/gfx/_orig/items/accessory_charm_big.png"};
    if (o.rewards) named.push_back("assets/gfx/_hd/ui/party/titlebar_pass.png");
    for (const auto& id : named)
      EXPECT_NE(std::find(ahead.begin(), ahead.end(), id), ahead.end()) << o.what << ": " << id;
    const auto decoded = openAfterDecodingAhead(screen, ahead);
    ASSERT_EQ(KtG::get_state(), screen) << o.what;
    EXPECT_EQ(screen->gems.size(), 13u) << o.what;
    // Here the UI layer's own pictures are held in memory, not in files: nothing to read ahead.
    const auto library = loom::Assets::getLibrary("default");
    for (const auto& id : decoded)
      EXPECT_TRUE(id == "assets/gfx/_hd/ui/finger.png" || (library && library->getPath(id).empty()))
          << o.what << ": " << id << " was decoded at the opening";
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
