// The campaign kept across a restart, on the game's own start-up and data: a new game in slot
// 1, the ford won and rewarded, the story's gold paid; then the program ends, starts again in
// the same user folder, and the save screen's slot 1 plays the game on with the ford passed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/text/KtText.h"
#include "vellum/core/Reflect.h"
#include "vexil/StartUpFixture.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/PartySaveData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/Popup_BonusMissions.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/ui/Popup_NewGame.h"
#include "vexil/ui/SaveSlot.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::Ref;

// Adds to the start-up fixture a click on the middle of a widget, a text lookup, and access to the
// progress of the game in play. The record is fetched anew on each call, because the restart in
// the middle of the test replaces it.
class CampaignKeepsTest : public testing::StartUpFixture {
 protected:
  void clickWidget(const Ref<kite::KtObject>& w) {
    // A failed assertion leaves only this helper, not the test that called it; the test goes on
    // without the click.
    ASSERT_TRUE(w);
    clickAtWith(w->x + w->get_width() * 0.5, w->y + w->get_height() * 0.5, [this] { step(); });
  }
  static std::string text(const Ref<kite::addons::ui::KtUI>& ui, const std::string& id) {
    auto t = ui->getKtText(id, true);
    // A missing text gives a marker instead of a null access, so a comparison fails with a
    // readable message.
    return t ? t->text : std::string("(none)");
  }
  static Ref<GameProgress> record() { return OmniData::OMNI->get_currGameProgress(); }
};

// The first half plays and notes the name, gold, level and time as plain values; the second half
// starts the program again and compares them with what the slot kept.
TEST_F(CampaignKeepsTest, AFordWonInSlotOnePlaysOnAfterTheProgramStartsAgain) {
  ASSERT_GE(startAtTitle(), 0);
  step();
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  press(KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  EXPECT_EQ(Main::activeSaveSlot, 1);
  // Copied as a string, since the party it is read from does not outlive the restart.
  const std::string keeper = OmniData::OMNI->party_data->_mcguffin->_name;
  EXPECT_FALSE(keeper.empty()) << "the naming gave the keeper a name";
  ASSERT_TRUE(record());
  EXPECT_EQ(record()->checkGameBeatenProgress()->x, 0) << "nothing is passed yet";
  EXPECT_FALSE(record()->checkLevelBeaten("harrow_ford"));

  press(KtG::get_state(), "battle");
  step();
  auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
  ASSERT_TRUE(preview) << "the button under the hero opens the site's preview";
  press(preview, "begin");
  ASSERT_GE(stepUntil<State_Battle>(), 0);
  auto battle = cast<State_Battle>(KtG::get_state());
  EXPECT_EQ(battle->_pearlId, "harrow_ford");
  EXPECT_EQ(battle->_difficulty, "easy");
  // Waits up to 120 steps for the start tutorial, then clicks through at most six pages with 20
  // steps after each. The limits keep the test from hanging if a popup does not open or close.
  for (int i = 0; i < 120 && !cast<Popup_Tutorial>(battle->subState); ++i) step();
  for (int i = 0; i < 6 && cast<Popup_Tutorial>(battle->subState); ++i) {
    clickWidget(cast<kite::KtObject>(
        cast<Popup_Tutorial>(battle->subState)->_ui->getAsset("btn_next", true)));
    for (int j = 0; j < 20; ++j) step();
  }
  ASSERT_FALSE(battle->subState) << "the start tutorial closed";
  // These 600 steps are the ten seconds of battle that the play time is checked for further down,
  // and they give a later tutorial the chance to open before the victory is called.
  for (int i = 0; i < 600; ++i) step();
  ASSERT_FALSE(battle->subState) << "no later tutorial holds the battle";
  vellum::core::Reflect::callMethod(*battle, "instaVictory");
  // The reference is dropped so that the test does not keep the battle screen alive after the game
  // has left it; party, menu and slot are let go in the same way.
  battle = nullptr;

  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  auto party = cast<State_Party>(KtG::get_state());
  EXPECT_EQ(party->_ui->get_currMode(), "rewards");
  ASSERT_TRUE(party->_rewards);
  EXPECT_EQ(party->_rewards->level.value_or(""), "harrow_ford");
  EXPECT_TRUE(party->_rewards->victory);
  EXPECT_GT(party->_rewards->gold, 0) << "the site's reward";
  // Read while the reward screen is up, so that the 60 checked later is the story's payment alone
  // and not the site's reward.
  const int32_t afterBattle = OmniData::OMNI->party_data->gold;
  press(party, "continue");
  party = nullptr;
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  press(KtG::get_state(), "continue");
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  EXPECT_EQ(OmniData::OMNI->party_data->gold, afterBattle + 60) << "the story paid the ford's gold";
  EXPECT_TRUE(record()->checkLevelBeaten("harrow_ford"));
  const double played = record()->secPlayed;
  EXPECT_GT(played, 10) << "the battle's ten seconds count";
  const int32_t level = OmniData::OMNI->party_data->_mcguffin->_level;

  // The process ends; the next start reads the slot from the same folder.
  stop();
  // The old run must have been stopped before this one begins, so what the checks below find can
  // only have come from the saved slot.
  run({"-window", "800x600"});
  ASSERT_GE(stepUntil<State_Title>(), 0);
  step();
  press(KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  auto slot = menu->getSaveSlot(1);
  ASSERT_TRUE(slot);
  EXPECT_TRUE(slot->play) << "a game under way shows in mode play";
  EXPECT_EQ(slot->get_currMode(), "play");
  EXPECT_EQ(text(slot, "name"), keeper + "\nLevel " + std::to_string(level));
  // The slot shows whole seconds, so the fraction is cut off before formatting: 12.7 seconds
  // played are compared as 12.
  EXPECT_EQ(text(slot, "time"), SaveSlot::playTime(std::trunc(played)));
  // In the pair, x counts blue stars and y gold ones. One gold star counts in both, which is why a
  // single win gives 1 and 1.
  const auto stars = slot->getStars(true, true);
  EXPECT_EQ(stars->x, 1) << "the star the map draws on the ford won at easy without a scratch";
  EXPECT_EQ(stars->y, 1) << "a gold one";
  EXPECT_EQ(text(slot, "text_star_blue"), ": " + SaveSlot::starText(stars->x));
  EXPECT_EQ(text(slot, "text_star_gold"), ": " + SaveSlot::starText(stars->y));
  EXPECT_FALSE(menu->getSaveSlot(2)->play) << "the other slots stay empty";

  press(menu, "play", 1);
  menu = nullptr;
  slot = nullptr;
  // The checks run before every step, so a popup or story screen that shows only briefly on the
  // way is caught too. The loop also ends after 600 steps, hence the assertion on the map after
  // it.
  for (int i = 0; i < 600 && !cast<State_Overworld>(KtG::get_state()); ++i) {
    auto screen = KtG::get_state();
    ASSERT_FALSE(screen && cast<Popup_NewGame>(screen->subState)) << "no new game is asked for";
    ASSERT_FALSE(cast<State_YouGot>(screen)) << "the story is past the naming";
    step();
  }
  ASSERT_TRUE(cast<State_Overworld>(KtG::get_state()));
  EXPECT_EQ(Main::activeSaveSlot, 1);
  EXPECT_TRUE(record()->checkLevelBeaten("harrow_ford")) << "the ford stays passed";
  EXPECT_EQ(OmniData::OMNI->party_data->_mcguffin->_name, keeper);
  EXPECT_EQ(OmniData::OMNI->party_data->gold, afterBattle + 60) << "the story's gold was kept";

  // One figure on every screen: the stars the map draws, the slot's, the bonus list's.
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_TRUE(map->_map && map->_map->group_pearls && map->_map->group_pearls->get_members());
  // Adds up the stars from the graphics on the map itself, not from the progress, so the totals
  // can be held against countStars and the bonus list.
  double drawnBlue = 0, drawnGold = 0;
  for (const auto& member : *map->_map->group_pearls->get_members()) {
    // The group may hold empty places and members without a keyed graphic; these are passed over.
    if (!member || !member->graphic || !member->graphic->key) continue;
    const std::string& key = *member->graphic->key;
    const size_t at = key.find("worldmap/star_");
    if (at == std::string::npos) continue;
    // The 9 skips "worldmap/", so the name begins at "star_" and ends before ".png". With a key
    // such as worldmap/star_gold.png, at is 0 and ".png" is at 18, so the nine letters star_gold
    // are passed to starWorth.
    const auto [blue, gold] =
        GameProgress::starWorth(key.substr(at + 9, key.find(".png", at) - at - 9));
    drawnBlue += blue;
    drawnGold += gold;
  }
  EXPECT_EQ(drawnBlue, 1) << "the ford's gold star is drawn";
  EXPECT_EQ(drawnGold, 1);
  const auto counted = State_Overworld::countStars();
  EXPECT_EQ(counted->x, drawnBlue);
  EXPECT_EQ(counted->y, drawnGold);
  press(map, "bonus");
  step();
  auto bonus = cast<Popup_BonusMissions>(map->subState);
  ASSERT_TRUE(bonus) << "the bonus list opens";
  EXPECT_EQ(bonus->starsBlue, 1);
  EXPECT_EQ(bonus->starsGold, 1);
  auto blueText = cast<kite::addons::ui::KtUIText>(bonus->_ui->getAsset("blue_stars_text", true));
  ASSERT_TRUE(blueText);
  EXPECT_EQ(blueText->text, ": 1");
  auto goldText = cast<kite::addons::ui::KtUIText>(bonus->_ui->getAsset("gold_stars_text", true));
  ASSERT_TRUE(goldText);
  EXPECT_EQ(goldText->text, ": 1");
}

}  // namespace
}  // namespace com::corvanta::vexil
