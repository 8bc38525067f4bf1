// The reward screen's opening over the game's data: the hub before it foresees the naming of a
// story hero, and the screen names its own pictures, so the opening decodes no portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/OpeningFixture.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class State_YouGotOpeningTest : public testing::OpeningFixture {
 protected:
  void SetUp() override {
    OpeningFixture::SetUp();
    if (!hub->factory_defender) hub->factory_defender = make<Factory_Defender>();
    hub->party_data = make<PartyData>();
  }
  static bool has(const std::vector<std::string>& ids, const std::string& part) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return id.find(part) != std::string::npos; });
  }
};

// A fresh campaign's first step makes the keeper join and then names it: the look finds the
// keeper's class and changes nothing, so the step still runs as it did.
TEST_F(State_YouGotOpeningTest, TheLookAtTheNextStepFindsTheNamingAndRunsNothing) {
  auto progress = hub->get_currGameProgress();
  ASSERT_TRUE(progress);
  const auto table = UU::bakeGameProgression();
  const auto lines = progress->plotProgressions;
  EXPECT_EQ(progress->heroNamedNext(table), std::optional<std::string>("mcguffin"));
  EXPECT_EQ(progress->plotProgressions, lines);
  EXPECT_FALSE(hub->party_data->_mcguffin) << "the step's joining was not run";
  // The hub leaving for it names the portrait the naming shows, then the map's pictures.
  const auto ahead = make<State_Transition>()->picturesAhead();
  const auto portrait = State_YouGot::namingPictures("mcguffin");
  ASSERT_FALSE(portrait.empty());
  for (const auto& id : portrait)
    EXPECT_NE(std::find(ahead.begin(), ahead.end(), id), ahead.end()) << id;
  for (const auto& id : State_Overworld::picturesFor())
    EXPECT_NE(std::find(ahead.begin(), ahead.end(), id), ahead.end()) << id;
  // Past the naming the map's list is all.
  progress->plotProgressions.assign(progress->plotProgressions.size(), "none");
  EXPECT_EQ(progress->heroNamedNext(table), std::nullopt);
  EXPECT_EQ(make<State_Transition>()->picturesAhead(), State_Overworld::picturesFor());
}

// Named ahead, the portrait of the hero to name is taken, not decoded, at the opening; the
// screen's own list holds the same pictures for the hero once it has joined.
TEST_F(State_YouGotOpeningTest, TheNamingsOpeningDecodesNoPortrait) {
  auto keeper = make<Character>("mcguffin", "keeper", "Wren");
  hub->party_data->addCharacter(keeper);
  auto screen = make<State_YouGot>(keeper);
  const auto ahead = screen->picturesAhead();
  EXPECT_EQ(ahead, State_YouGot::namingPictures("mcguffin"));
  ASSERT_TRUE(has(ahead, "defenders/"));
  const auto decoded = openAfterDecodingAhead(screen, ahead);
  ASSERT_EQ(KtG::get_state(), screen);
  for (const auto& id : decoded) EXPECT_FALSE(has({id}, "defenders/")) << id << " decoded";
}

// The rewards name their icons: the spell's with the keeper's portrait and the bubble, the
// gold's; an item names none of these.
TEST_F(State_YouGotOpeningTest, ARewardNamesItsIcons) {
  hub->party_data->addCharacter(make<Character>("mcguffin", "keeper", "Wren"));
  const auto gold = State_YouGot::picturesFor(nullptr, "gold,40,");
  EXPECT_TRUE(has(gold, "scrap_icon")) << "the gold's icon";
  EXPECT_FALSE(has(gold, "defenders/"));
  const auto spell = State_YouGot::picturesFor(nullptr, "spell,global");
  EXPECT_TRUE(has(spell, "spells/global"));
  EXPECT_TRUE(has(spell, "speech_bubble"));
  EXPECT_TRUE(has(spell, "defenders/")) << "the keeper learns it";
  EXPECT_FALSE(has(State_YouGot::picturesFor(nullptr, "item,weapon-sword-1"), "defenders/"));
}

}  // namespace
}  // namespace com::corvanta::vexil
