// The road from the title through the save menu and the world map's stand-in to the sample
// battle, on the game's own start-up; the map's pending sites and its picture.
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/DurableFile.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/BonusProgress.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/ui/Popup_Journal.h"
#include "vexil/ui/Popup_Tips.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using enums::PearlType;
using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;

// Counts the evaluation passes, each of which ends in one store of the stats.
class PassCounter : public AchievementChecker {
 public:
  int passes = 0;
  void API_storeStats() override { ++passes; }
};

TEST(State_Overworld, PendingTownComesBeforeThePendingBattleAndTheEmptyIdClears) {
  State_Overworld::resetStatics();
  EXPECT_FALSE(State_Overworld::hasPending());
  EXPECT_FALSE(State_Overworld::getPending());
  State_Overworld::setPending("harrow_ford", PearlType::Battle);
  ASSERT_TRUE(State_Overworld::hasPending());
  EXPECT_EQ(State_Overworld::getPending()->type, PearlType::Battle);
  State_Overworld::setPending("mill", PearlType::Place);
  State_Overworld::setPending("ignored", PearlType::SideQuest);
  EXPECT_EQ(State_Overworld::getPending()->id, "mill");
  EXPECT_EQ(State_Overworld::getPending()->type, PearlType::Place);
  State_Overworld::setPending("", PearlType::Place);
  EXPECT_EQ(State_Overworld::getPending()->id, "harrow_ford");
  State_Overworld::setPending("", PearlType::Battle);
  EXPECT_FALSE(State_Overworld::hasPending());
}

class State_OverworldTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  static void click(const Dynamic& action, const Dynamic& slot = Dynamic()) {
    auto screen = cast<VEXILState>(KtG::get_state());
    ASSERT_NE(screen, nullptr);
    auto params = Dynamic::array({action});
    if (!slot.isNull()) params->push_back(slot);
    screen->getEvent("click_button", nullptr, Dynamic(), params);
  }
};

// The map's scale follows the window's height: a new game's map is drawn at every window the
// video page offers, not only at the art's own height (a taller window once asked the terrain
// for tiles dozens of times their size, and the map fell to the error screen).
class State_OverworldWindowTest : public testing::StartUpFixture,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(State_OverworldWindowTest, ANewGamesMapIsDrawnAtTheWindowsHeight) {
  haveLocale();
  run({"-window", GetParam()});
  ASSERT_GE(stepUntil<State_Title>(), 0);
  step();
  cast<VEXILState>(KtG::get_state())
      ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"saves"}));
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  cast<VEXILState>(KtG::get_state())
      ->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"play", 1}));
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  for (int i = 0; i < 30; ++i) step();
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_NE(map, nullptr) << "the map stays up";
  ASSERT_NE(map->_map, nullptr);
  // Whole steps in the original art, never under 1 nor past the height over the art's own.
  EXPECT_GE(map->drawScale, 1);
  EXPECT_LE(map->drawScale, KtG::height / OmniData::OMNI->GRAPHICS->getHeight("overworld"));
  EXPECT_GT(map->_map->get_width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, State_OverworldWindowTest,
                         ::testing::Values("800x600", "1280x720", "1600x900", "1920x1080"));

TEST_F(State_OverworldTest, FromTheTitleThroughANewGameAndTheMapToTheSampleBattle) {
  click("saves");
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  for (const char* id : {"slot_1", "slot_2", "slot_3", "btn_back"})
    EXPECT_NE(menu->_ui->getAsset(id, true), nullptr) << id;

  click("play", 1);
  EXPECT_FALSE(menu->start_load) << "an empty slot asks first";
  ASSERT_GE(chooseDefaultNewGame(), 0);
  EXPECT_EQ(Main::activeSaveSlot, 1);
  EXPECT_TRUE(menu->start_load && menu->load_real && !menu->load_plus);
  auto hub = OmniData::OMNI;
  ASSERT_NE(hub->gameProgress_normal, nullptr);
  EXPECT_NE(hub->gameProgress_plus, nullptr);
  EXPECT_NE(hub->bonusProgress, nullptr);
  EXPECT_NE(hub->journalProgress_plus, nullptr);
  ASSERT_NE(hub->party_data, nullptr);
  EXPECT_FALSE(hub->party_data->test_mode) << "a real game";
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  auto checker = make<PassCounter>();
  hub->achievementChecker = checker;
  const std::string stored = Main::saveFolder() + "achievements.xml";
  std::filesystem::remove(stored);
  // The story's first step names the keeper: the offered name is taken.
  ASSERT_GE(acceptNaming(), 0);
  EXPECT_EQ(hub->party_data->_mcguffin->get_name(), "Wren");
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  EXPECT_EQ(Main::last_screen, "overworld");
  // The map's set-up ends in the achievements' pass, which writes the user file.
  EXPECT_EQ(checker->passes, 1);
  EXPECT_NE(read(stored).find("<achievement id=\"WIN_FIRST\""), std::string::npos);
  EXPECT_FALSE(checker->getAchievement("WIN_FIRST")->achieved) << "nothing won yet";
  // The sample story's first step: the heroes join as strangers, the ford is shown on the
  // map with the market town beside it (its talk scene unlocked), the journal's first page is
  // open, and the story waits on the ford.
  ASSERT_NE(hub->party_data->_mcguffin, nullptr);
  EXPECT_EQ(hub->party_data->_mcguffin->get_handle(), "keeper");
  auto ox = hub->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_NE(ox, nullptr);
  EXPECT_EQ(ox->get_name(), "Stranger");
  auto& story = *hub->gameProgress_normal;
  EXPECT_EQ(story.visiblePearls, (std::vector<int32_t>{Main::getPearlIndex("harrow_ford"),
                                                      Main::getPearlIndex("thorn_weir"),
                                                      Main::getPearlIndex("ford_market")}));
  ASSERT_EQ(story.pearlConnections.size(), 2u) << "the ford leads on to the weir and the town";
  EXPECT_EQ(story.pearlConnections[0]->x, Main::getPearlIndex("harrow_ford"));
  EXPECT_EQ(story.pearlConnections[0]->y, Main::getPearlIndex("thorn_weir"));
  EXPECT_EQ(story.pearlConnections[1]->y, Main::getPearlIndex("ford_market"));
  EXPECT_TRUE(story.isTownCutsceneUnlocked("ford_market", "harrow_town"));
  EXPECT_FALSE(story.getGenericTrigger("code_ford_arrows"));
  EXPECT_EQ(*hub->journalProgress_normal->content_unlocked,
            (std::vector<std::string>{"bestiary", "journal:road:ford", "journal:road:crossing",
                                      "journal:road:rat"}));
  EXPECT_EQ(story.plotLines, (std::vector<std::string>{"main", "salvage"}));
  EXPECT_EQ(story.plotProgressions, (std::vector<std::string>{"ford_held", "first_purse"}));

  step();
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_NE(map, nullptr);
  // The hero stands on the first site, the ford, with its battle button under him.
  ASSERT_NE(map->curr_pearl, nullptr);
  EXPECT_EQ(map->curr_pearl->level_id, "harrow_ford");
  EXPECT_EQ(hub->gameProgress_normal->currPos, map->curr_pearl->id);
  ASSERT_NE(map->btn_battle, nullptr);
  EXPECT_TRUE(map->btn_battle->visible);
  EXPECT_FALSE(map->btn_town->visible);
  // Ids the screen does not list, and the stand-in's site press, do nothing.
  click("pearl", 0);
  click("juggle");
  step();
  EXPECT_EQ(map->subState, nullptr);
  // The site's button opens its preview; the ford offers medium: the page of its difficulties,
  // easy preselected in a new game, whose begin goes in at easy.
  click("battle");
  step();
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->_ui->get_currMode(), "big");
  EXPECT_EQ(preview->_difficulty, "easy");
  preview->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
  ASSERT_GE(stepUntil<State_Battle>(), 0);
  auto battle = cast<State_Battle>(KtG::get_state());
  EXPECT_EQ(battle->_pearlId, "harrow_ford");
  EXPECT_EQ(battle->_difficulty, "easy");
  EXPECT_FALSE(battle->_isBonusBattle);
  EXPECT_EQ(hub->gameProgress_normal->pearlsStarted, (std::vector<std::string>{"harrow_ford"}));
  for (int i = 0; i < 20; ++i) step();
  // The map's start tutorial holds the battle until it is closed.
  auto tutorial = cast<Popup_Tutorial>(battle->subState);
  ASSERT_NE(tutorial, nullptr);
  tutorial->close();
  for (int i = 0; i < 120; ++i) step();
  ASSERT_NE(battle->_model, nullptr);
  EXPECT_GT(battle->_model->stepCount, 60) << "the battle runs";

  // Quitting goes back to the map; the party is off the field.
  battle->quitBattle();
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  EXPECT_EQ(checker->passes, 2) << "each set-up of the map";
  EXPECT_FALSE(checker->getAchievement("WIN_FIRST")->achieved) << "a battle left is no win";

  // A win books the site down the difficulties, casual last; the map's next set-up unlocks.
  for (const char* d : {"easy", "casual"})
    hub->gameProgress_normal->setPearlProgress("harrow_ford", d, "pass");
  auto again = make<State_Overworld>();
  KtG::switchState(again);
  for (int i = 0; i < 60 && KtG::get_state() != again; ++i) step();
  ASSERT_EQ(KtG::get_state(), again);
  EXPECT_EQ(checker->passes, 3);
  EXPECT_TRUE(checker->getAchievement("WIN_FIRST")->achieved);
  EXPECT_NE(read(stored).find("<achievement id=\"WIN_FIRST\" achieved=\"true\""),
            std::string::npos);
}

TEST_F(State_OverworldTest, ASlotThatIsNoSaveIsKeptAsideBeforeANewGameTakesIt) {
  const std::string slot = Main::slotFile("2");
  write(slot, "a game");
  click("saves");
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  click("play", 2);
  ASSERT_GE(chooseDefaultNewGame(), 0) << "the slot reads as empty";
  ASSERT_GE(acceptNaming(), 0) << "a new game starts";
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  EXPECT_EQ(Main::activeSaveSlot, 2);
  const auto kept = vellum::core::DurableFile::keptAside(slot);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read(kept[0]), "a game") << "the player's file is kept word for word";
  ASSERT_TRUE(Main::saveGame(false, false));
  EXPECT_EQ(vellum::core::DurableFile::keptAside(slot).size(), 1u);
}

TEST_F(State_OverworldTest, AGameStartedInASlotIsPlayedOnFromItWithoutTheStory) {
  auto hub = OmniData::OMNI;
  click("saves");
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  click("play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  const std::string name = hub->party_data->_mcguffin->get_name();
  hub->party_data->gold = 777;
  ASSERT_TRUE(Main::saveGame(false, false));
  const auto firstProgress = hub->gameProgress_normal;

  KtG::switchState(make<State_SaveMenu>());
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  click("play", 1);
  // The saved story is past the naming: the map comes with no dialog before it.
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  EXPECT_EQ(Main::activeSaveSlot, 1);
  EXPECT_NE(hub->gameProgress_normal, firstProgress) << "read from the slot";
  EXPECT_EQ(hub->party_data->gold, 777);
  EXPECT_EQ(hub->party_data->_mcguffin->get_name(), name);
  EXPECT_FALSE(hub->party_data->test_mode);
  EXPECT_TRUE(vellum::core::DurableFile::keptAside(Main::slotFile("1")).empty());
}

TEST_F(State_OverworldTest, BackLeavesTheSaveMenuForTheTitleAndOtherEventsDoNothing) {
  click("saves");
  ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
  step();
  auto menu = cast<State_SaveMenu>(KtG::get_state());
  // Not a press: no parameters, [] or [null]; a press under another id; an unknown action.
  menu->getEvent("click_button", nullptr, Dynamic("play"), nullptr);
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({}));
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic()}));
  menu->getEvent("over_button", nullptr, Dynamic(), Dynamic::array({"play", 1}));
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"juggle", 1}));
  menu->getEvent("confirm_delete", nullptr, Dynamic("yes"), Dynamic::array({"play", 1}));
  step();
  EXPECT_EQ(KtG::get_state(), menu);
  EXPECT_FALSE(menu->start_load);
  click("back");
  ASSERT_GE(stepUntil<State_Title>(), 0);
}

TEST_F(State_OverworldTest, LoadGameStartsAFreshGameWithTheSettingsGiven) {
  auto hub = OmniData::OMNI;
  auto old = make<GameProgress>();
  old->pearlsStarted = {"gone"};
  hub->gameProgress_normal = old;
  auto settings = Dynamic::map();
  settings->set("goldMult", Dynamic(2.5));
  settings->set("heroMode", Dynamic(true));
  // The earned flags of both passes' bonus missions follow the fresh record of their own pass,
  // whichever pass is loaded.
  auto& earnedPlus = *hub->index->_bonuses_plus->at(0)->rewards_earned;
  auto& earned = *hub->index->_bonuses->at(0)->rewards_earned;
  earnedPlus.at(0) = 1;
  earned.at(0) = 1;
  State_LoadGame::loadGame(3, false, true, Dynamic(settings));
  EXPECT_EQ(earnedPlus.at(0), 0);
  EXPECT_EQ(earned.at(0), 0) << "the first pass's flags too, while the plus pass is played";
  EXPECT_FALSE(hub->bonusProgress->_plus);
  EXPECT_TRUE(hub->bonusProgress_plus->_plus);
  EXPECT_EQ(Main::activeSaveSlot, 3);
  EXPECT_TRUE(hub->PLAY_PLUS);
  EXPECT_NE(hub->gameProgress_normal, old);
  EXPECT_TRUE(hub->gameProgress_normal->pearlsStarted.empty());
  EXPECT_EQ(hub->battleLayout, nullptr);
  auto party = hub->party_data;
  EXPECT_TRUE(party->test_mode) << "not a real game";
  EXPECT_EQ(party->xpMult, 0) << "missing: 0";
  EXPECT_EQ(party->goldMult, 2.5);
  EXPECT_EQ(party->failPenalty, 0);
  EXPECT_TRUE(party->heroMode);
  ASSERT_GE(stepUntil<State_Transition>(), 0);

  // Without settings the party keeps its own defaults.
  earnedPlus.at(0) = earned.at(0) = 1;
  State_LoadGame::loadGame(1);
  EXPECT_FALSE(hub->PLAY_PLUS);
  EXPECT_EQ(earned.at(0), 0);
  EXPECT_EQ(earnedPlus.at(0), 0);
  EXPECT_EQ(hub->party_data->xpMult, 1);
  EXPECT_EQ(hub->party_data->failPenalty, -0.5);
}

TEST_F(State_OverworldTest, Picture) {
  // The map as a new game first shows it, once the keeper is named.
  State_LoadGame::loadGame(1);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 120; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_state_overworld.png"));
}

TEST_F(State_OverworldTest, TheTipsButtonOpensTheTipsAndAHintTwinklesForTheSecretAxe) {
  State_LoadGame::loadGame(1);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_TRUE(map);
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 120; ++i) step();
  Popup_Tips::_index = 0;
  // The keeper carries the level-3 axe, whose SECRET rule shows the map hints.
  vellum::core::Ref<Item> axe =
      OmniData::OMNI->itemIndex->getItem(enums::ItemClass::Weapon, "axe", 3);
  auto keeper = OmniData::OMNI->party_data->_mcguffin;
  ASSERT_TRUE(axe && keeper && keeper->items && !keeper->items->empty());
  (*keeper->items)[0] = axe;
  map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("tips"))}));
  step();
  auto tips = cast<Popup_Tips>(map->subState);
  ASSERT_TRUE(tips);
  ASSERT_TRUE(tips->hintBucket && tips->hintBucket->hint_effects);
  vellum::core::Ref<Effect> twinkle = tips->hintBucket->hint_effects->back();
  EXPECT_EQ(twinkle->name.value_or(""), "tips_corner");
  auto shot = [&] {
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  };
  for (int i = 0; i < 60 && twinkle->animation->frameIndex < 4; ++i) step();
  ASSERT_EQ(twinkle->animation->frameIndex, 4) << "the twinkle's fifth frame";
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_popup_tips_twinkle.png"));
  for (int i = 0; i < 60; ++i) step();
  EXPECT_FALSE(tips->hintBucket->hint_effects) << "played once";
  tips->getEvent("click_button", nullptr, Dynamic(),
                 Dynamic::array({Dynamic(std::string("next"))}));
  step();
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_popup_tips.png"));
  tips->getEvent("click_button", nullptr, Dynamic(),
                 Dynamic::array({Dynamic(std::string("close"))}));
  for (int i = 0; i < 10; ++i) step();
  EXPECT_FALSE(map->subState);
}

TEST_F(State_OverworldTest, TheJournalButtonOpensTheBookWhichTurnsPagesAndClosesBackToTheMap) {
  State_LoadGame::loadGame(1);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  auto map = cast<State_Overworld>(KtG::get_state());
  ASSERT_TRUE(map);
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 120; ++i) step();
  map->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("journal"))}));
  for (int i = 0; i < 60; ++i) step();
  auto book = cast<Popup_Journal>(map->subState);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->curr_index + ":" + book->curr_page, "journal:index");
  auto shot = [&] {
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  };
  // The index: a link in its text and the keeper's portrait on the right.
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_popup_journal_index.png"));
  // A page of three sub-pages: a picture with its caption on the right; "more" stays hidden,
  // as the later sub-pages hold only locked items of their own.
  book->onClickLink("journal:road");
  for (int i = 0; i < 10; ++i) step();
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/ui_popup_journal_road.png"));
  book->onClickMore();
  EXPECT_EQ(book->sub_page, 1);
  book->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("close"))}));
  for (int i = 0; i < 30; ++i) step();
  EXPECT_FALSE(map->subState);
  auto& visited = *OmniData::OMNI->journalProgress_normal->pages_visited;
  EXPECT_NE(std::find(visited.begin(), visited.end(), "journal:road"), visited.end());
}

}  // namespace
}  // namespace com::corvanta::vexil
