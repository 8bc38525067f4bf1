// The party screen's opening over the game's data: what it names to be decoded ahead is what
// it then loads, so the opening decodes none of its heroes', gems' or rewards' pictures itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/OpeningFixture.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/creatures/Factory_Defender.h"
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
    // The protected hero and a hero of each of two classes.
    hub->party_data = make<PartyData>();
    for (const auto& c : {make<Character>("mcguffin", "keeper", "Wren"),
                          make<Character>("berserker", "ox", "Brannoc"),
                          make<Character>("archer", "bow1", "Ysolde")})
      hub->party_data->addCharacter(c);
  }
};

// After a won battle the hub names the party screen's pictures; its opening then decodes only
// its layout's and the UI state's own (buttons, boxes, frames, the cursor, the tooltip), which
// the data does not name.
TEST_F(State_PartyOpeningTest, AfterABattleTheOpeningDecodesOnlyItsLayoutsPictures) {
  auto won = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true, false,
                                    40.0, 25.0, nullptr);
  auto screen = make<State_Party>(enums::GameState::Transition, won);
  const auto ahead = screen->picturesAhead();
  EXPECT_EQ(make<State_Transition>(nullptr, won)->picturesAhead(), ahead)
      << "the hub passes the list on";
  for (const char* id : {"assets/gfx/_orig/defenders/mcguffin_crop.png",
                         "assets/gfx/_orig/defenders/berserker_crop_cloak.png",
                         "assets/gfx/_orig/defenders/archer_plain_crop.png",
                         "assets/gfx/_hd/ui/doodads/pt_bubble.png",
                         "assets/gfx/_hd/ui/doodads/orbs.png",
                         "assets/gfx/_hd/ui/party/titlebar_pass.png"})
    EXPECT_NE(std::find(ahead.begin(), ahead.end(), id), ahead.end()) << id;
  const auto decoded = openAfterDecodingAhead(screen, ahead);
  ASSERT_EQ(KtG::get_state(), screen);
  ASSERT_EQ(screen->gems.size(), 13u);
  const std::vector<std::string> layouts = {
      "assets/gfx/_hd/ui/finger.png",       "kite/kite-ui/img/tooltip_arrow.png",
      "kite/kite-ui/img/button.png",        "kite/kite-ui/img/check_box.png",
      "kite/kite-ui/img/check_mark.png",    "assets/gfx/_hd/ui/gem_frame.png",
      "assets/gfx/_hd/ui/chrome/vertical_gradient_soft.png"};
  for (const auto& id : decoded)
    EXPECT_NE(std::find(layouts.begin(), layouts.end(), id), layouts.end())
        << id << " was decoded at the opening";
}

}  // namespace
}  // namespace com::corvanta::vexil
