// The party screen's flow: the battle rewards panel, tutorial hooks and targets, respec,
// renaming, the empty-area click and leaving the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedPad.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/GemFixture.h"
#include "vexil/MenuActionsTestUtil.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_Redesign.h"
#include "vexil/ui/UI_RewardsMenu.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Notes the music asked for too.
class MusicNotes : public testing::NotingSounds {
 public:
  // Both calls append to one list in the order they arrive, so a comparison pins the sequence as
  // well as the tunes. The flag passed to prepareMusic and the number passed to playMusic are
  // dropped, so no test here can tell those apart.
  std::vector<std::string> music;
  void prepareMusic(const std::string& id, bool) override { music.push_back("prepare " + id); }
  void playMusic(double) override { music.push_back("play"); }
};

// The constructor takes its arguments in another order than this helper: difficulty and the
// perfect flag come before an empty string and the achievement. The defaults give a plain entry on
// easy with no achievement text. Neither the item nor its count is set here; the item tests fill
// them in afterwards.
Ref<ScenarioReward> reward(const std::string& type, const std::string& value,
                           const std::string& achievement = "", bool perfect = false,
                           const std::string& difficulty = "easy") {
  return make<ScenarioReward>(type, value, difficulty, perfect, std::string(), achievement);
}

// Filled by position in the tests, in the order victory, perfect, bonus, xp, gold, rewards. So
// {false, false, false, 100, 50, {}} is an ordinary loss worth 100 experience and 50 gold before
// any penalty. A new field belongs at the end, or each braced list below shifts its meaning.
struct Battle {
  bool victory = true, perfect = false, bonus = false;
  double xp = 0, gold = 0;
  std::vector<Ref<ScenarioReward>> rewards;
};

Ref<RewardParameters> record(const Battle& b) {
  // The list is new for each record, but the reward objects in it are the ones the test made, so a
  // test that keeps one can still change it until the screen opens.
  auto list = std::make_shared<RewardParameters::Rewards>(b.rewards);
  return make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), b.victory,
                                b.perfect, b.xp, b.gold, list, false, 0, 0, b.bonus);
}

class State_PartyFlowTest : public testing::GemFixture {
 protected:
  // The base set-up comes first because the rest uses its hub. The sound manager is swapped before
  // any screen opens, so the music a screen asks for while it is being built is noted as well.
  void SetUp() override {
    GemFixture::SetUp();
    music = make<MusicNotes>();
    SoundManager::GAME = music;
    hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
    hub->party_data->addCharacter(hero);
    k = member("knight", "k");
    b = member("berserker", "b");
    // These two are statics that outlive the test, and many tests below overwrite them to steer
    // where the screen leads, so the values found here are put back in TearDown.
    oldScreen = Main::last_screen;
    oldTown = Main::last_town;
    // Leaving goes back to the world map unless a test says otherwise; other tests leave it set.
    Main::last_screen = Main::SCREEN_OVERWORLD;
  }
  void TearDown() override {
    Main::last_screen = oldScreen;
    Main::last_town = oldTown;
    // The test lets go of its screen before the base takes down the fixture the screen was opened
    // in.
    party = nullptr;
    GemFixture::TearDown();
  }
  std::string text(const char* id) {
    auto t = vellum::core::cast<kite::addons::ui::KtUIText>(party->_ui->getAsset(id));
    return t ? t->text : "<none>";
  }
  // The state the game was last asked to switch to, read without stepping. While nothing has asked
  // to leave it is still the party screen, which is how the tests say "still here"; after a leave
  // it is the next state, not yet running.
  Ref<kite::KtState> requested() { return pointer.theGame()->_requestedState; }
  // The sub-state opens on the next step.
  Ref<kite::KtSubState> opened() {
    pointer.step();
    return party->subState;
  }
  // Advances the game by one step through opened(), so it is called once per expected dialog. The
  // result is null when no sub-state opened or when it is of another kind.
  Ref<Popup_Confirmation> dialog() { return vellum::core::cast<Popup_Confirmation>(opened()); }
  void closeDialog() {
    party->closeSubState();
    pointer.step();
  }
  // Each pair is a condition's name and the value wanted for it. checkTrigger weighs them against
  // the parameters of the event, so a bucket without pairs has only its trigger name.
  Ref<TutorialBucket> bucket(const std::string& trigger,
                             std::vector<std::pair<std::string, std::string>> values) {
    auto t = make<TutorialBucket>(trigger);
    for (auto& [a, v] : values) t->t_values.push_back(make<StructStringStringPair>(a, v));
    return t;
  }

  Ref<MusicNotes> music;
  Ref<Character> hero, k, b;
  Ref<State_Party> party;
  std::string oldScreen;
  // Optional like the static it saves, so a town that was unset before the test is unset again
  // afterwards.
  std::optional<std::string> oldTown;
};

// ---- rewards

TEST_F(State_PartyFlowTest, RewardsFillTheColumnsTotalsAndTitleBar) {
  struct Case {
    const char* name;
    Battle battle;
    double xpMult;
    // Labels and values are separate texts with one entry per line, so line n of expLines belongs
    // to line n of expValues. The totals work the same way when a multiplier adds a second line.
    const char* expLines;
    const char* expValues;
    const char* expTotal;
    const char* expTotalValue;
    const char* goldValues;
    const char* goldTotalValue;
    int32_t goldGained;
    // Looked for as a part of the title bar's graphic key, not compared with the whole key.
    const char* grade;
    // record() sets no basic reward, and such a win only prepares its tune, while a loss prepares
    // its own and plays it. Wins that do play are covered by
    // FinishRewardsKeepTheVictoryMusicPrepared.
    std::vector<std::string> music;
  };
  // Halves round up: 120.5 becomes 121 and 40.5 becomes 41. The loss gives up half, so 100 and 50
  // end as 50 and 25. With the multiplier, 101 x 1.5 = 151.5 shows as 152 under the plain sum. In
  // the last case 10 + 20 = 30 experience and 5 + 7 = 12 gold: "XP" counts in capitals too, while
  // the negative value, the word "lots" and the progress entry add neither a line nor an amount.
  const std::vector<Case> cases = {
      {"won, halves up", {true, false, false, 120.5, 40.5, {}}, 1, "From the battle", "121",
       "Total", "121", "41", "41", 41, "titlebar_pass", {"prepare victory"}},
      {"perfect", {true, true, false, 10, 0, {}}, 1, "From the battle", "10", "Total", "10", "0",
       "0", 0, "titlebar_perfect", {"prepare victory"}},
      {"lost, penalty", {false, false, false, 100, 50, {}}, 1,
       "From the battle\nRetreat penalty", "100\n-50", "Total", "50", "50\n-25", "25", 25,
       "titlebar_fail", {"prepare failure", "play"}},
      {"multiplier", {true, false, false, 101, 0, {}}, 1.5, "From the battle", "101",
       "Total\nx 150%", "101\n152", "0", "0", 0, "titlebar_pass", {"prepare victory"}},
      {"earned entries", {true, false, false, 10, 5,
                          {reward("XP", "20"), reward("gold", "7", "", true, "hard"),
                           reward("xp", "-3"), reward("xp", "lots"), reward("progress", "9")}},
       1, "From the battle\nPassed (Normal)", "10\n20", "Total", "30", "5\n7", "12", 12,
       "titlebar_pass", {"prepare victory"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same party data serves all the cases and the rewards add to its purse, so without this
    // reset the gold of one case would count in the next. The multiplier and the noted music are
    // set anew for the same reason.
    hub->party_data->gold = 0;
    hub->party_data->xpMult = c.xpMult;
    music->music.clear();
    // The battle record is what brings up the rewards panel: opened without one, the screen starts
    // on the skills instead.
    party = openParty(enums::GameState::Transition, "", nullptr, record(c.battle));
    EXPECT_EQ(party->_ui->get_currMode(), "rewards");
    EXPECT_EQ(text("reward_exp_lines"), c.expLines);
    EXPECT_EQ(text("reward_exp_lines_value"), c.expValues);
    EXPECT_EQ(text("reward_exp_total"), c.expTotal);
    EXPECT_EQ(text("reward_exp_total_value"), c.expTotalValue);
    EXPECT_EQ(text("reward_money_lines_value"), c.goldValues);
    EXPECT_EQ(text("reward_money_total_value"), c.goldTotalValue);
    EXPECT_EQ(hub->party_data->gold, c.goldGained) << "the gold goes to the party at once";
    EXPECT_EQ(party->_share_exp, party->_total_exp);
    auto bar = party->_ui->getAsset("titlebar");
    ASSERT_TRUE(bar && bar->graphic && bar->graphic->key);
    EXPECT_NE(bar->graphic->key->find(c.grade), std::string::npos) << *bar->graphic->key;
    EXPECT_EQ(music->music, c.music);
    // The totals sit under the grown columns.
    auto lines = party->_ui->getAsset("reward_exp_lines");
    EXPECT_DOUBLE_EQ(party->_ui->getAsset("reward_exp_total")->y, lines->y + lines->get_height());
    EXPECT_DOUBLE_EQ(party->_ui->getAsset("reward_exp_total_value")->y,
                     party->_ui->getAsset("reward_exp_total")->y);
  }
  // 121 + 20 would be the wrong order: the xp multiplier went back to 1 above.
  EXPECT_EQ(party->_total_exp, 30);
}

// The penalty is held to what the battle gave. At a ratio of -3 the loss would be 300 of 100
// experience and 150 of 50 gold; the lines show -100 and -50 and both totals stop at 0.
TEST_F(State_PartyFlowTest, AFailPenaltyTakesAtMostWhatTheBattleGaveAndTheLinesShowWhatIsTaken) {
  // A ratio beyond -1 (a save edited by hand) would take more than the battle gave.
  hub->party_data->failPenalty = -3;
  // A purse that is not empty makes an overdraft visible: without the limit the battle would come
  // to 50 - 150 = -100 and leave 12 - 100 = -88.
  hub->party_data->gold = 12;
  // The knight is on the field with some experience of his own, so a negative share would show up
  // in either his level or these 30 points.
  k->_xp = 30;
  k->set_onField(true);
  party = openParty(enums::GameState::Transition, "", nullptr,
                    record({false, false, false, 100, 50, {}}));
  EXPECT_EQ(text("reward_exp_lines_value"), "100\n-100");
  EXPECT_EQ(text("reward_exp_total_value"), "0");
  EXPECT_EQ(text("reward_money_lines_value"), "50\n-50");
  EXPECT_EQ(text("reward_money_total_value"), "0");
  EXPECT_EQ(hub->party_data->gold, 12) << "the purse keeps what it had";
  EXPECT_EQ(k->get_level(), 5) << "experience never takes a level";
  EXPECT_DOUBLE_EQ(k->_xp, 30) << "nor the experience of one";
}

// The count follows entries that carry an achievement text, whatever their type: a gold entry
// counts beside an experience one, and an entry without the text leaves the count at zero. Victory
// alone picks the heading and the title bar, so a loss with an achievement is still "Failed" above
// the good news.
TEST_F(State_PartyFlowTest, BonusBattlesCountAchievementsAndLeaveTheMusic) {
  struct Case {
    const char* name;
    bool victory;
    std::vector<Ref<ScenarioReward>> rewards;
    const char* title;
    const char* desc;
    const char* grade;
    const char* expLines;
  };
  const std::vector<Case> cases = {
      {"two", true, {reward("xp", "5", "Held the ford"), reward("gold", "3", "No losses")},
       "Well done!", "You earned 2 new achievements.", "titlebar_bonus",
       "From the battle\nHeld the ford"},
      {"one", true, {reward("xp", "5", "Held the ford")}, "Well done!",
       "You earned a new achievement.", "titlebar_bonus", "From the battle\nHeld the ford"},
      {"none, won", true, {reward("xp", "5")}, "Well done!", "No new achievements this time.",
       "titlebar_bonus", "From the battle\nERROR xp:"},
      {"none, lost", false, {}, "Failed", "No new achievements this time.", "titlebar_fail",
       "From the battle"},
      // A feat earned in a loss: told, under the loss's own heading.
      {"one, lost", false, {reward("xp", "5", "Reached wave 4")}, "Failed",
       "You earned a new achievement.", "titlebar_fail", "From the battle\nReached wave 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    music->music.clear();
    party = openParty(enums::GameState::Transition, "", nullptr,
                      record({c.victory, false, true, 0, 0, c.rewards}));
    EXPECT_EQ(text("reward_status_title"), c.title);
    EXPECT_EQ(text("reward_status_desc"), c.desc);
    EXPECT_EQ(text("reward_exp_lines"), c.expLines);
    auto bar = party->_ui->getAsset("titlebar");
    ASSERT_TRUE(bar && bar->graphic && bar->graphic->key);
    EXPECT_NE(bar->graphic->key->find(c.grade), std::string::npos) << *bar->graphic->key;
    EXPECT_TRUE(music->music.empty()) << "a bonus battle keeps its music";
    // The battle itself gives nothing here, and each list that is not empty starts with 5
    // experience, so the total is 5 even in the lost case, where an ordinary battle would take its
    // penalty.
    EXPECT_EQ(text("reward_exp_total_value"), c.rewards.empty() ? "0" : "5")
        << "a lost bonus battle has no penalty";
  }
}

TEST_F(State_PartyFlowTest, ItemRewardsGoToTheInventoryAndTheWonList) {
  auto item = reward("item", "weapon_sword_1");
  item->item = ItemIndex::hubItem(ItemClass::Weapon, "sword", 1);
  ASSERT_TRUE(item->item);
  item->item_count = 3;
  auto none = reward("item", "weapon_sword_9");
  // A reward without an item is passed over: it adds nothing to the inventory and gets no entry in
  // the won list.
  none->item = nullptr;
  const size_t before = hub->party_data->_inventory->getList(ItemClass::Weapon, "sword")->size();
  party = openParty(enums::GameState::Transition, "", nullptr,
                    record({true, false, false, 0, 0, {item, none}}));
  EXPECT_EQ(hub->party_data->_inventory->getList(ItemClass::Weapon, "sword")->size(), before + 3);
  ASSERT_TRUE(party->_list_items);
  // An entry of the won list reads class, type, level and count joined by dashes, so three level 1
  // swords make one entry ending in 3, though they take three places in the inventory.
  EXPECT_EQ(*party->_list_items, std::vector<std::string>{"weapon-sword-1-3"});
}

// At the cap the rest of a battle's items is left, and the screens show what was kept: the
// won list counts the kept ones, and a notice names the cap and what was left.
TEST_F(State_PartyFlowTest, ItemRewardsPastTheInventorysCapAreLeftAndTold) {
  auto item = reward("item", "weapon_sword_1");
  item->item = ItemIndex::hubItem(ItemClass::Weapon, "sword", 1);
  item->item_count = 3;
  auto left = reward("item", "weapon_sword_2");
  left->item = ItemIndex::hubItem(ItemClass::Weapon, "sword", 2);
  left->item_count = 2;
  // One place stays free. Of the first three swords one is kept and two are left, and then both of
  // the second reward are left, which gives the single won entry with count 1 and the two "x2"
  // parts of the notice.
  fill(hub->party_data->_inventory, Inventory::MAX_SAVED_ITEMS - 1);
  party = openParty(enums::GameState::Transition, "", nullptr,
                    record({true, false, false, 0, 0, {item, left}}));
  EXPECT_EQ(hub->party_data->_inventory->size(), Inventory::MAX_SAVED_ITEMS);
  ASSERT_TRUE(party->_list_items);
  EXPECT_EQ(*party->_list_items, std::vector<std::string>{"weapon-sword-1-1"});
  // The notice is a sub-state, so it is there only after the next step, unlike the won list, which
  // is filled when the screen opens.
  pointer.step();
  auto notice = vellum::core::cast<Popup_Confirmation>(party->subState);
  ASSERT_TRUE(notice);
  // The cap is written out here as text, so a change of Inventory::MAX_SAVED_ITEMS has to be
  // followed in this line.
  EXPECT_NE(notice->_body.find("4096"), std::string::npos) << notice->_body;
  EXPECT_NE(notice->_body.find("Left behind: $sword x2, $sword x2."), std::string::npos)
      << "each item left named, with its count: " << notice->_body;
}

// A unique item the party holds already is refused with room to spare: it is not listed as
// won, and a notice names it.
TEST_F(State_PartyFlowTest, AUniqueItemAlreadyOwnedIsNotListedAsWonAndIsTold) {
  const auto helm = ItemIndex::hubItem(ItemClass::Armor, "helm", 2);
  ASSERT_TRUE(helm);
  // The flag is set on the object the index hands out, and the helm goes into the inventory before
  // the screen opens, so the reward meets one that is already owned.
  helm->unique = true;
  ASSERT_TRUE(hub->party_data->_inventory->addItem(helm->getEntry()));
  auto owned = reward("item", "armor_helm_2");
  owned->item = helm;
  owned->item_count = 1;
  auto fresh = reward("item", "weapon_sword_1");
  fresh->item = ItemIndex::hubItem(ItemClass::Weapon, "sword", 1);
  fresh->item_count = 1;
  // Taken after the helm was added, so the difference of one below can only be the sword.
  const size_t before = hub->party_data->_inventory->size();
  party = openParty(enums::GameState::Transition, "", nullptr,
                    record({true, false, false, 0, 0, {owned, fresh}}));
  // Cleared as soon as the screen has handed out the rewards and ahead of the checks, so a failing
  // assertion below cannot leave the helm unique for later tests.
  helm->unique = false;
  EXPECT_EQ(hub->party_data->_inventory->size(), before + 1) << "the sword alone is added";
  ASSERT_TRUE(party->_list_items);
  EXPECT_EQ(*party->_list_items, std::vector<std::string>{"weapon-sword-1-1"});
  pointer.step();
  auto notice = vellum::core::cast<Popup_Confirmation>(party->subState);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->_title, "Already yours");
  EXPECT_NE(notice->_body.find("not given again: $helm."), std::string::npos) << notice->_body;
  EXPECT_EQ(notice->_body.find("sword"), std::string::npos) << notice->_body;
}

TEST_F(State_PartyFlowTest, FinishRewardsKeepTheVictoryMusicPrepared) {
  for (const auto& [type, plays] : {std::pair{"finish", false}, {"finishpuppet", false}, {"xp", true}}) {
    SCOPED_TRACE(type);
    music->music.clear();
    auto r = record({true, false, false, 0, 0, {}});
    // The type of the basic reward decides: both finish types leave the victory tune prepared but
    // silent, while another type, here xp, has it played as well. The value is the same in all
    // three rounds and plays no part.
    r->basic_reward = reward(type, "end");
    party = openParty(enums::GameState::Transition, "", nullptr, r);
    std::vector<std::string> want{"prepare victory"};
    if (plays) want.push_back("play");
    EXPECT_EQ(music->music, want);
  }
}

// Each difficulty has one name, the one its preview star shows: medium is no second "Normal".
TEST_F(State_PartyFlowTest, DifficultiesShowTheWordOneStepUp) {
  // The names are matched exactly and in lower case. Whatever is not known, the empty name and
  // "HARD" included, falls back to "Normal", the word that easy also shows.
  party = openParty();
  for (const auto& [name, shown] :
       std::vector<std::pair<std::string, std::string>>{{"casual", "Casual"}, {"easy", "Normal"},
                                                        {"med", "Advanced"}, {"medium", "Advanced"},
                                                        {"normal", "Advanced"}, {"hard", "Extreme"},
                                                        {"", "Normal"}, {"HARD", "Normal"}})
    EXPECT_EQ(party->getDiffStr(name), shown) << name;
}

// The knight is on the field and present, which makes the one participant. The berserker is on the
// field too, but his absence outweighs that and he is counted on the bench.
TEST_F(State_PartyFlowTest, ParticipantsAreThoseOnTheFieldAndPresent) {
  k->set_onField(true);
  b->set_onField(true);
  b->set_absent(true);
  party = openParty(enums::GameState::Transition, "", nullptr, record({true, false, false, 1, 0, {}}));
  EXPECT_EQ(party->_participants, 1);
  EXPECT_EQ(party->_benchWarmers, 1) << "the protected hero is no member of the class lists";
}

// ---- tutorials

TEST_F(State_PartyFlowTest, TriggersTestTheirConditions) {
  party = openParty();
  struct Case {
    const char* trigger;
    std::vector<std::pair<std::string, std::string>> values;
    // Read by position. For the gem and level triggers they are class, level, skill points and
    // whether it is a hero; for upgrade_skill they are the skill's name and its level. The list
    // may be shorter than that.
    std::vector<std::string> params;
    bool result;
  };
  // All conditions must hold, so the right class with the wrong hero flag fails. A "not" in front
  // of a class turns the test round: "notmcguffin" refuses mcguffin and accepts the knight. The
  // start trigger passes whatever its conditions say. A points parameter that is no number, such
  // as "x", does not block the match, and an empty wanted hero flag is met by a parameter that is
  // not there.
  const std::vector<Case> cases = {
      {"whatever", {}, {}, true},
      {"start", {{"level", "99"}}, {}, true},
      {"click_level_up_gem", {{"level", "5"}}, {"knight", "5", "1", "false"}, true},
      {"click_level_up_gem", {{"level", "5"}}, {"knight", "4", "1", "false"}, false},
      {"level_up", {{"class", "notmcguffin"}}, {"mcguffin", "5", "1", "true"}, false},
      {"level_up", {{"class", "notmcguffin"}}, {"knight", "5", "1", "true"}, true},
      {"click_level_up_gem", {{"class", "knight"}, {"isHero", "true"}}, {"knight", "5", "1", "false"}, false},
      {"click_level_up_gem", {{"skill_points", "2"}}, {"knight", "5", "1"}, false},
      {"click_level_up_gem", {{"skill_points", "2"}}, {"knight", "5", "x"}, true},
      {"click_level_up_gem", {{"isHero", ""}}, {"knight"}, true},
      {"upgrade_skill", {{"name", "slash"}, {"level", "2"}}, {"slash", "2"}, true},
      {"upgrade_skill", {{"name", "slash"}, {"level", "2"}}, {"slash", "1"}, false},
      {"upgrade_skill", {{"name", "slash"}, {"other", "x"}}, {"tough", "3"}, false},
      {"something", {{"level", "1"}}, {"a", "9"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " " + (c.values.empty() ? "" : c.values[0].first));
    EXPECT_EQ(party->checkTrigger(bucket(c.trigger, c.values), c.params), c.result);
  }
  // An unknown condition never suppresses a tutorial. The next check only demands that the "!"
  // form gives the opposite answer, so it holds whatever gold the party happens to have.
  EXPECT_FALSE(party->checkDontShowCondition("other", "x"));
  EXPECT_NE(party->checkDontShowCondition("have", "gold>5"),
            party->checkDontShowCondition("!have", "gold>5"));
}

TEST_F(State_PartyFlowTest, TutorialArrowsPointAtGemsAndHideSkillTargetsOutsideSkills) {
  // A second knight, a hero without a handle, gives the names something to tell apart:
  // "knight_hero" and plain "knight" must land on this one, "knight_k" on the other.
  auto hk = member("knight", "", 3, true);
  // After a battle, so the gems can show a level gained (gold).
  party = openParty(enums::GameState::Transition, "", nullptr, record({true, false, false, 0, 0, {}}));
  auto rect = [&](const char* type, const char* value) { return party->getTutTargetObject(type, value); };
  auto gemOf = [&](const Ref<Character>& c) {
    for (const auto& g : party->gems)
      if (g->char_ == c) return g;
    return Ref<LevelUpGem>();
  };
  // The expected box takes its place from the gem but its size from the gem's button. The
  // character must have a gem, since the result of gemOf is used unchecked.
  auto at = [&](const Ref<Character>& c) {
    auto g = gemOf(c);
    return vellum::geom::Rectangle{g->x, g->y, g->btn->get_width(), g->btn->get_height()};
  };
  EXPECT_EQ(rect("level_up_gem", "knight_hero"), at(hk));
  EXPECT_EQ(rect("level_up_gem", "knight_k"), at(k));
  EXPECT_EQ(rect("level_up_gem", "knight"), at(hk)) << "no handle: the hero without one";
  EXPECT_EQ(rect("level_up_gem", "berserker_hero"), std::nullopt);
  EXPECT_EQ(rect("level_up_gem", "lvlup"), std::nullopt);
  // Before this no gem shows a level gained, so "lvlup" finds nothing. The animation is driven on
  // the gem itself, 130 updates of a sixtieth, a little over two seconds, which the assertion
  // after it confirms is enough for the gain to show.
  gemOf(b)->animate(5, std::make_shared<std::vector<double>>(std::vector<double>{1, 100}), 0, 50);
  for (int i = 0; i < 130; ++i) gemOf(b)->update(1.0 / 60);
  ASSERT_TRUE(gemOf(b)->hasLevelUp());
  EXPECT_EQ(rect("level_up_gem", "lvlup"), at(b));
  EXPECT_EQ(rect("nothing", ""), std::nullopt);
  ASSERT_TRUE(party->_skillsMenu);
  // Targets that belong to the skills menu must give no box while the equip menu is up, or an
  // arrow would point at something not on screen.
  party->enterEquipMode();
  for (const char* t : {"skill_description", "skill_tree", "skill", "trait", "passive",
                        "technique", "attack"})
    EXPECT_EQ(rect(t, "1"), std::nullopt) << t;
  // The knight is chosen before the skills menu comes up, because the "slash" looked up below is
  // one of the skills that menu shows for its current character.
  party->selectChar(k);
  party->enterSkillMode();
  EXPECT_TRUE(rect("skill_tree", ""));
  EXPECT_EQ(rect("skill", "slash"), party->_skillsMenu->getOrbBounds("slash"));
}

// ---- leaving

TEST_F(State_PartyFlowTest, ContinueAsksOnlyWhenPointsWereSpent) {
  Main::last_screen = Main::SCREEN_NULL;  // from the world map: on to the hub
  struct Case {
    const char* name;
    // Points at the fixture's own members, so a case can name who spent without holding a
    // character itself, and the changes below reach the party's heroes.
    std::vector<std::pair<Ref<Character>*, int32_t>> spent;
    const char* body;
  };
  // The wording turns on two counts. One point by one hero is told without numbers; several heroes
  // give both counts, here 3 and 3; several points by one hero give the points alone. "It" and
  // "they" follow the number of points.
  const std::vector<Case> cases = {
      {"one hero one point", {{&k, 1}}, "You spent a skill point. Once you leave it cannot be undone for free."},
      {"three heroes one each", {{&hero, 1}, {&k, 1}, {&b, 1}},
       "3 heroes spent 3 skill points. Once you leave they cannot be undone for free."},
      {"one hero two points", {{&b, 2}},
       "You spent 2 skill points on one hero. Once you leave they cannot be undone for free."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    party = openParty();
    // Spent on this visit (opening backs the skills up).
    for (auto* who : {&hero, &k, &b}) (*who)->skillsTouched = false;
    for (auto& [who, points] : c.spent) {
      (*who)->skillsTouched = true;
      (*who)->skillPointsSpent = points;
    }
    party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
    auto popup = dialog();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->_body, c.body);
    EXPECT_EQ(popup->_event_code, "confirm_skill_points");
    EXPECT_EQ(popup->_affirm_code, "btn_yes");
    EXPECT_EQ(popup->_cancel_code, "btn_cancel");
    EXPECT_EQ(requested(), party) << "still here";
    // The answer is sent straight to the screen as the dialog would report it. Cancel leaves the
    // requested state alone; only the yes code moves on, here to a transition because the last
    // screen is SCREEN_NULL.
    party->getEvent("confirm_skill_points", nullptr, Dynamic(std::string("btn_cancel")));
    EXPECT_EQ(requested(), party) << "still here";
    party->getEvent("confirm_skill_points", nullptr, Dynamic(std::string("btn_yes")));
    EXPECT_TRUE(vellum::core::cast<State_Transition>(requested()));
  }
  for (auto* who : {&hero, &k, &b}) (*who)->skillsTouched = false;
  party = openParty();
  party->onContinue();
  EXPECT_TRUE(vellum::core::cast<State_Transition>(requested())) << "nothing spent: no dialog";
}

TEST_F(State_PartyFlowTest, LeavingHandsTheOutcomeOn) {
  // Back to the town: the item to equip is the town's word and argument.
  Main::last_screen = Main::SCREEN_TOWN;
  Main::last_town = "millbrook";
  // The array is the item type the town wants equipped. The screen does not use it up: leaving
  // hands its two words back as the town's two parameters.
  party = openParty(enums::GameState::Town, "", Dynamic::array({std::string("weapon"), std::string("bow")}));
  party->leavePartyScreen();
  auto town = vellum::core::cast<State_Town>(requested());
  ASSERT_TRUE(town);
  EXPECT_EQ(town->town_id, "millbrook");
  EXPECT_EQ(town->param_a, "weapon");
  EXPECT_EQ(town->param_b, "bow");
  // Won items go to the reward screen; with the new-game-plus flag it announces that too.
  auto item = reward("item", "weapon_sword_2");
  item->item = ItemIndex::hubItem(ItemClass::Weapon, "sword", 2);
  item->item_count = 1;
  auto r = record({true, false, false, 0, 0, {item}});
  // The last screen is still the town, yet won items take precedence and the reward screen comes
  // next.
  party = openParty(enums::GameState::Transition, "", nullptr, r);
  party->leavePartyScreen();
  auto got = vellum::core::cast<State_YouGot>(requested());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->_thing, "item,weapon-sword-2-1");
  r = record({true, false, false, 0, 0, {item}});
  r->unlockedNewGamePlus = true;
  party = openParty(enums::GameState::Transition, "", nullptr, r);
  party->leavePartyScreen();
  got = vellum::core::cast<State_YouGot>(requested());
  ASSERT_TRUE(got);
  // The announcement comes first in the comma-separated text and the won item still follows at its
  // end, so the flag adds to the items and does not replace them.
  EXPECT_EQ(got->_thing, "newgame+,empty,,weapon-sword-2-1");
}

// A run that is not exalted gives 0 whatever the rest says. Otherwise a perfect battle starts at 0
// and another at 3, and then all2 adds 0, all1 adds 1 and neither adds 2. So exalted, not perfect,
// with only all1 set is 3 + 1 = 4. When both flags are set all2 wins.
TEST_F(State_PartyFlowTest, EndingIndexFollowsTheGrades) {
  struct Case {
    bool exalted, perfect, all2, all1;
    int32_t index;
  };
  for (const Case& c : {Case{false, true, true, true, 0}, {false, false, false, false, 0},
                        {true, true, true, true, 0}, {true, true, false, true, 1},
                        {true, true, false, false, 2}, {true, false, true, true, 3},
                        {true, false, false, true, 4}, {true, false, false, false, 5}})
    EXPECT_EQ(State_Party::endingIndex(c.exalted, c.perfect, c.all2, c.all1), c.index)
        << c.exalted << c.perfect << c.all2 << c.all1;
}

// The finish reward's value is cut at its bars and endingIndex picks the piece. Statuses {2, 1}
// are all at least 1 but not all 2, so an exalted, imperfect battle takes index 4, "e"; a 0 among
// them moves it to 5, "f". A value without bars is handed over whole, and an index past the last
// piece, such as 5 in "a|b", gives an empty text.
TEST_F(State_PartyFlowTest, AFinalBattleHandsOverItsEndingPiece) {
  Main::last_screen = Main::SCREEN_TOWN;
  Main::last_town = "millbrook";
  struct Case {
    const char* name;
    const char* value;
    bool exalted, perfect;
    std::vector<int32_t> statuses;
    const char* handed;
  };
  const std::vector<Case> cases = {
      {"exalted, perfect, all 2", "a|b|c|d|e|f", true, true, {2, 2}, "a"},
      {"exalted, not perfect, all 1", "a|b|c|d|e|f", true, false, {2, 1}, "e"},
      {"exalted, not perfect, one lost", "a|b|c|d|e|f", true, false, {2, 0}, "f"},
      {"not exalted", "a|b|c|d|e|f", false, false, {0, 0}, "a"},
      {"no bars", "whole", true, false, {0}, "whole"},
      {"too few pieces", "a|b", true, false, {0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = record({true, c.perfect, false, 0, 0, {}});
    r->exalted = c.exalted;
    r->basic_reward = reward("finish", c.value);
    // The statuses have the shape the record carries them in: an array of maps, each with its
    // number under "status".
    auto statuses = Dynamic::array();
    for (int32_t s : c.statuses) {
      auto m = Dynamic::map();
      m->set("status", s);
      statuses->push_back(Dynamic(m));
    }
    r->statusArray = statuses;
    party = openParty(enums::GameState::Transition, "", nullptr, r);
    // No points were spent on this visit, so continue leaves at once without the dialog, and the
    // town gets the word "finish" with the chosen piece.
    party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("continue")}));
    auto town = vellum::core::cast<State_Town>(requested());
    ASSERT_TRUE(town);
    EXPECT_EQ(town->param_a, "finish");
    EXPECT_EQ(town->param_b, c.handed);
  }
}

// ---- respec and renaming

TEST_F(State_PartyFlowTest, RespecOffersWhatThePartyCanPay) {
  party = openParty();
  // Level 5 costs the least, 100.
  struct Case {
    const char* name;
    int32_t level, points, gold;
    const char* body;
    const char* affirm;
  };
  // An empty affirm code means the dialog only informs and offers no yes. The limit is inclusive:
  // 99 scrap is refused and exactly 100 is enough.
  const std::vector<Case> cases = {
      {"nothing spent", 1, 0, 500, "This hero has no spent skill points to re-assign.", ""},
      {"too poor", 5, 2, 99, "Re-assigning costs 100 scrap; you have 99.", ""},
      {"exact gold", 5, 2, 100, "Give Sir K back every spent skill point for 100 scrap? You have 100.", "btn_yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    k->_level = c.level;
    k->skill_points = c.points;
    k->set_name("Sir K");
    hub->party_data->gold = c.gold;
    party->selectChar(k);
    party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("respec")}));
    auto popup = dialog();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->_body, c.body);
    EXPECT_EQ(popup->_affirm_code, c.affirm);
    EXPECT_EQ(popup->_cancel_code, "btn_cancel");
    EXPECT_EQ(popup->_event_code, "confirm_respec");
    closeDialog();
  }
  // The checks from here on rest on what the last case left: level 5, 2 unspent points, 100 gold
  // and the knight selected.
  party->getEvent("confirm_respec", nullptr, Dynamic(std::string("btn_cancel")));
  EXPECT_EQ(hub->party_data->gold, 100);
  // The price is checked again when the answer arrives, not only when the dialog opens, so gold
  // that went in the meantime cannot push the purse below zero.
  hub->party_data->gold = 99;
  party->getEvent("confirm_respec", nullptr, Dynamic(std::string("btn_yes")));
  EXPECT_EQ(hub->party_data->gold, 99) << "no longer affordable: nothing";
  EXPECT_EQ(k->skill_points, 2);
  hub->party_data->gold = 100;
  party->getEvent("confirm_respec", nullptr, Dynamic(std::string("btn_yes")));
  EXPECT_EQ(hub->party_data->gold, 0);
  // The hero had 2 points unspent and now has 4, so the 2 that sat in skills came back on top of
  // the ones he still held.
  EXPECT_EQ(k->skill_points, 4);
  EXPECT_EQ(party->getRespecCost(k), 100);
  k->_level = 12;
  EXPECT_EQ(party->getRespecCost(k), 420);
}

TEST_F(State_PartyFlowTest, RedesignRenamesStoryHeroesAndRedesignsRecruits) {
  party = openParty();
  // A freshly opened screen has the protected hero selected, so the case of no selection has to be
  // made by hand.
  party->_selected_char = nullptr;
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("redesign")}));
  EXPECT_FALSE(opened()) << "no hero selected";
  party->selectChar(hero);
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("redesign")}));
  auto input = vellum::core::cast<Popup_InputText>(opened());
  ASSERT_TRUE(input);
  EXPECT_EQ(input->startName, "Keeper") << "the dialog shows the name as it is read back";
  EXPECT_TRUE(input->heroName);
  closeDialog();
  // The new name goes to the selected hero, not to the popup, which is already closed. An answer
  // without a name and one of blanks both leave the old name standing.
  party->getEvent("confirm_rename", nullptr, Dynamic(std::string("bRAVE one")));
  EXPECT_EQ(hero->get_name(), "Brave One") << "each word with a capital, as read back";
  party->getEvent("confirm_rename", nullptr, Dynamic());
  EXPECT_EQ(hero->get_name(), "Brave One");
  party->getEvent("confirm_rename", nullptr, Dynamic(std::string("   ")));
  EXPECT_EQ(hero->get_name(), "Brave One") << "a name of blanks is refused";
  party->selectChar(k);
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("redesign")}));
  EXPECT_TRUE(vellum::core::cast<Popup_Redesign>(opened()));
}

// ---- selection

TEST_F(State_PartyFlowTest, AnEmptyAreaClickDeselectsUnlessAGemSharesTheFrame) {
  // After a battle, where deselecting shows the rewards again.
  party = openParty(enums::GameState::Transition, "", nullptr, record({true, false, false, 0, 0, {}}));
  Ref<LevelUpGem> gemB;
  for (const auto& g : party->gems)
    if (g->char_ == b) gemB = g;
  ASSERT_TRUE(gemB);
  party->selectChar(k);
  // The empty area and a gem in one frame: the gem stays selected.
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("empty")}));
  // The gem's click comes in the same frame as the one on the empty area, before any step. It must
  // win, or choosing another hero would first select and then at once deselect.
  gemB->onClick();
  pointer.step();
  pointer.step();
  EXPECT_EQ(party->_selectedGem, gemB);
  EXPECT_TRUE(party->_selecter->visible);
  // The empty area alone deselects once the short timer ran.
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("empty")}));
  // The empty click alone does not deselect right away. The selection is still there after the
  // event and gone two steps later, which is the gap in which a gem's click can overrule it.
  EXPECT_EQ(party->_selectedGem, gemB);
  pointer.step();
  pointer.step();
  EXPECT_FALSE(party->_selectedGem);
  EXPECT_FALSE(party->_selecter->visible);
  EXPECT_TRUE(party->_rewardsMenu->visible);
}

TEST_F(State_PartyFlowTest, TheSecondSlotButtonInSkillsModeOpensEquipOnTheArmour) {
  party = openParty();
  party->selectChar(k);
  ASSERT_EQ(party->_ui->get_currMode(), "skills");
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("btn_equip_2")}));
  EXPECT_EQ(party->_ui->get_currMode(), "equip");
  // Slots count from zero, so the button named with a 2 is slot 1. The screen and its equip menu
  // each keep the number and must agree.
  EXPECT_EQ(party->_selected_item_slot, 1);
  EXPECT_EQ(party->_equipMenu->curSlot, 1);
  if (party->_item_selecter && party->btn_equip2) {
    EXPECT_EQ(party->_item_selecter->x, party->btn_equip2->x);
    EXPECT_EQ(party->_item_selecter->y, party->btn_equip2->y);
  }
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("skills")}));
  EXPECT_EQ(party->_ui->get_currMode(), "skills");
  if (party->_item_selecter) {
    EXPECT_FALSE(party->_item_selecter->visible);
  }
}

TEST_F(State_PartyFlowTest, OpenedFromTheWorldMapTheSkillsMenuShowsTheProtectedHero) {
  party = openParty();
  EXPECT_EQ(party->_ui->get_currMode(), "skills");
  // The gem rows end with the protected hero's gem selected.
  EXPECT_EQ(party->_selected_char, hero);
  EXPECT_EQ(party->_skillsMenu->char_, hero);
  EXPECT_FALSE(party->_ui->getAsset("emptypanel")) << "replaced by the click area";
  EXPECT_FALSE(party->_ui->getAsset("ev1panel"));
  EXPECT_FALSE(party->_ui->getAsset("ev2panel"));
}

// ---- input paths

TEST_F(State_PartyFlowTest, AGamepadPressOnRedesignOpensTheDialog) {
  party = openParty();
  party->selectChar(k);
  auto device = plugPad(party);
  auto button = vellum::core::cast<kite::addons::ui::KtUIButton>(party->_ui->getAsset("redesign"));
  ASSERT_TRUE(button);
  // The cursor is put on the button directly, so the test rests on the press alone and not on the
  // way the pad would take there.
  ASSERT_TRUE(party->cursor->jumpTo(button));
  pressPadA(device);
  EXPECT_TRUE(vellum::core::cast<Popup_Redesign>(opened())) << "a recruit is redesigned";
  // The list of devices is static, so a pad left in it would still be plugged in for later tests.
  vellum::ui::GameInput::removeDevice(device);
}

// The game's road: the cursor has no click of its own; the pad's A fires the menu set's select,
// which the screen turns into a press where the finger points.
TEST_F(State_PartyFlowTest, APadsSelectActionPressesTheButtonTheFingerIsOn) {
  party = openParty();
  // No device chosen (a chosen keyboard ignores the pad here): the pad's press takes it.
  hub->options->leaveUnwrittenUntilSet("controls.device");
  party->selectChar(k);
  testing::installMenuActions(*hub);
  ScriptedPad pad([this] { pointer.step(); });
  pointer.step();
  ASSERT_TRUE(party->cursor->get_gamepad());
  // With no click keys of its own the cursor cannot cause the press, so a dialog below can only
  // come from the menu set's select action.
  EXPECT_TRUE(party->cursor->keysClick->empty());
  auto button = vellum::core::cast<kite::addons::ui::KtUIButton>(party->_ui->getAsset("redesign"));
  ASSERT_TRUE(button);
  ASSERT_TRUE(party->cursor->jumpTo(button));
  ASSERT_TRUE(party->cursor->visible);
  pressPadA(pad.device);
  EXPECT_TRUE(vellum::core::cast<Popup_Redesign>(opened()));
  pad.unplug();
}

TEST_F(State_PartyFlowTest, TheKeyboardCursorPressingContinueWithPointsSpentAsksFirst) {
  party = openParty();
  // Marked after the screen opened, because opening starts the visit afresh; only then do the 2
  // points count as spent on it.
  k->skillsTouched = true;
  k->skillPointsSpent = 2;
  ASSERT_TRUE(party->cursor);
  party->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
  pointer.step();
  auto button = vellum::core::cast<kite::addons::ui::KtUIButton>(party->_ui->getAsset("continue"));
  ASSERT_TRUE(button);
  ASSERT_TRUE(party->cursor->jumpTo(button));
  pointer.press(kite::input::keyboard::KtKey::ENTER);
  auto popup = dialog();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->_event_code, "confirm_skill_points");
  EXPECT_EQ(requested(), party) << "still here";
}

// An empty place of a class's panel presses nothing, so the keys' hand never stops there: Down
// from the keeper's wide card reaches a hero's card, not the empty place under its middle.
TEST_F(State_PartyFlowTest, TheHandStopsOnNoEmptyPlaceAndDownFromTheKeeperReachesAHero) {
  party = openParty();
  ASSERT_TRUE(party->cursor);
  party->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
  pointer.step();
  // Looks through all the cursor's lists and compares the widgets by identity, so a button counts
  // as a stop if it is in any one of them.
  auto listed = [&](const Ref<kite::addons::ui::KtUIButton>& btn) {
    for (const auto& list : party->cursor->_lists)
      for (const auto& w : *list.widgets)
        if (w.get() == btn.get()) return true;
    return false;
  };
  Ref<LevelUpGem> keeper;
  int32_t empty = 0;
  for (const auto& gem : party->gems) {
    if (!gem || !gem->btn) continue;
    if (gem->char_ == hero) keeper = gem;
    if (gem->char_) continue;
    ++empty;
    EXPECT_FALSE(listed(gem->btn)) << "an empty place is a stop of the hand";
  }
  // Without an empty place the loop above would have checked nothing and passed.
  ASSERT_GT(empty, 0) << "the panels hold empty places";
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(party->cursor->jumpTo(keeper->btn));
  party->cursor->set_visible(true);
  pointer.press(kite::input::keyboard::KtKey::DOWN);
  const auto on = party->cursor->getCurrentWidget();
  // Turns the widget under the cursor back into its gem. If the cursor is on nothing, or on a
  // button that is no gem's, no gem matches and the next assertion names what was reached.
  const auto reached = std::find_if(party->gems.begin(), party->gems.end(), [&](const auto& g) {
    return g && g->btn && g->btn.get() == on.get();
  });
  ASSERT_NE(reached, party->gems.end()) << "Down reached " << (on ? on->get_name().value_or("?") : "none");
  EXPECT_TRUE((*reached)->char_) << "Down from the keeper reached an empty place";
}

}  // namespace
}  // namespace com::corvanta::vexil
