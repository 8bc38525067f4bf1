// The sample battle played as a new player plays it, on the game's own start-up and data: a new
// game from the title, the berserker placed by a click on a square, the keeper's zap cast by its
// key and a click, the battle heard through the mixer and won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"
#include "loom/media/Mixer.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/data/OmniData.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/spells/Spell.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/KtSoundX.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;

class State_BattleRoadTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    mixer.reset();
    mixer.setManual(true);
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  void TearDown() override {
    StartUpFixture::TearDown();
    mixer.setCapture(false);
    mixer.reset();
    mixer.setManual(false);
  }
  // A press of a title, save-menu or map button.
  static void press(const Dynamic& action, const Dynamic& slot = Dynamic()) {
    auto screen = cast<VEXILState>(KtG::get_state());
    ASSERT_NE(screen, nullptr);
    auto params = Dynamic::array({action});
    if (!slot.isNull()) params->push_back(slot);
    screen->getEvent("click_button", nullptr, Dynamic(), params);
  }
  // One game step, with the mixer advanced by the step's time (as the application's loop does
  // without an audio device); what the step mixed is listened to.
  void play() {
    step();
    mixer.advance(44100 / 60);
    mixer.dispatchPending();
    const auto out = mixer.takeCaptured();
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    loudest = std::max(loudest, peak);
    // A pooled sprite stands for another hero once it is handed out again.
    if (watched && watched->character == watchedHero && watched->alive && watched->attackAnimating)
      watchedStruck = true;
    if (peak < 0.02f) return;
    for (const auto& s : SoundManager::list_sfx)
      if (s && s->str_id && s->get_playing()) heard.insert(*s->str_id);
  }
  void play(int n) {
    for (int i = 0; i < n; ++i) play();
  }
  // The pointer at a game pixel, then a press and a release there, each in a step of its own.
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { play(); });
  }
  void clickSquare(int32_t x, int32_t y) {
    auto p = battle->_battlefield->getMapLocInPixels(x + 0.5, y + 0.5);
    clickAt(p->x, p->y);
  }
  void clickWidget(const Ref<kite::KtObject>& w) {
    ASSERT_TRUE(w);
    clickAt(w->x + w->get_width() * 0.5, w->y + w->get_height() * 0.5);
  }
  // A letter's key comes with its character, as the platform sends it.
  void key(int32_t code) {
    using kite::input::keyboard::KtKey;
    const int32_t letter = code >= KtKey::A && code <= KtKey::Z ? code + 32 : 0;
    GameFixture::key("keyDown", code, letter);
    play();
    GameFixture::key("keyUp", code, letter);
    play();
  }
  Ref<EnemySprite> firstEnemyFrom(int32_t column) {
    for (const auto& m : *battle->_model->_enemies->members)
      if (auto e = cast<EnemySprite>(m);
          e && e->alive && !e->dying && !e->spawning && e->squareX >= column)
        return e;
    return nullptr;
  }
  bool heardOneOf(const std::string& prefix) const {
    return std::any_of(heard.begin(), heard.end(),
                       [&](const std::string& id) { return id.rfind(prefix, 0) == 0; });
  }

  // A new game from the title, into the hero's first site: the ford.
  void enterTheFord() {
    press("saves");
    ASSERT_GE(stepUntil<State_SaveMenu>(), 0);
    step();
    press("play", 1);
    ASSERT_GE(chooseDefaultNewGame(), 0);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(stepUntil<State_Overworld>(), 0);
    step();
    press("battle");
    step();
    // The button under the hero's site opens its preview, whose begin enters the battle.
    auto preview = cast<Popup_MapPreview>(KtG::get_state()->subState);
    ASSERT_NE(preview, nullptr);
    preview->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
    ASSERT_GE(stepUntil<State_Battle>(), 0);
    battle = cast<State_Battle>(KtG::get_state());
  }
  // Brannoc from the summoning menu's berserker tab onto a square beside the track.
  void summonBrannoc() {
    auto menu = battle->charMenu();
    ASSERT_TRUE(menu);
    clickWidget(menu->getCharTabByClass("berserker"));
    clickWidget(cast<kite::KtObject>(menu->getAsset("char_0", true)));
    ASSERT_TRUE(battle->_battlefield->_selectedChar);
    EXPECT_EQ(battle->_battlefield->_selectedChar->get_handle(), "ox") << "the click chose Brannoc";
    clickSquare(4, 4);
  }

  // The start tutorial's pages, each closed by its next button.
  void closeStartPages() {
    play(30);
    for (int i = 0; i < 6 && battle->subState; ++i) {
      auto popup = cast<Popup_Tutorial>(battle->subState);
      ASSERT_TRUE(popup);
      clickWidget(cast<kite::KtObject>(popup->_ui->getAsset("btn_next", true)));
      play(20);
    }
    ASSERT_FALSE(battle->subState) << "the start tutorial closed";
  }
  // Where a square stands on the screen, for steerOnto.
  struct Square {
    double x = 0, y = 0, width = 0, height = 0;
    double get_width() const { return width; }
    double get_height() const { return height; }
  };
  Square square(int32_t x, int32_t y) {
    auto from = battle->_battlefield->getMapLocInPixels(x, y);
    auto to = battle->_battlefield->getMapLocInPixels(x + 1, y + 1);
    return {from->x, from->y, to->x - from->x, to->y - from->y};
  }
  Ref<DefenderSprite> defenderOf(const Ref<Character>& hero) {
    for (const auto& m : *battle->_model->_defenders->members)
      if (auto d = cast<DefenderSprite>(m); d && d->character == hero) return d;
    return nullptr;
  }
  // The summoning menu's berserker tab stands open at the start: Z chooses its first hero.
  void chooseBrannocByKeys() {
    key(kite::input::keyboard::KtKey::Z);
    ASSERT_TRUE(battle->_battlefield->_selectedChar) << "Z chose a hero";
    EXPECT_EQ(battle->_battlefield->_selectedChar->get_handle(), "ox");
  }

  loom::media::Mixer& mixer = loom::media::Mixer::shared();
  Ref<State_Battle> battle;
  std::set<std::string> heard;
  Ref<DefenderSprite> watched;
  Ref<Character> watchedHero;
  bool watchedStruck = false;
  float loudest = 0;
};

TEST_F(State_BattleRoadTest, ANewGamesSampleBattleIsWonByABerserkerAndAZapAndIsHeard) {
  enterTheFord();
  // Only effects are listened to: the music stays out of the mix.
  SoundManager::set_MUTE_MUSIC(true);
  mixer.setCapture(true);
  play(30);
  // The map's start tutorial holds the battle until its next button has paged it closed.
  ASSERT_TRUE(cast<Popup_Tutorial>(battle->subState)) << "the start tutorial opened";
  const int64_t held = battle->_model->stepCount;
  play(20);
  EXPECT_EQ(battle->_model->stepCount, held) << "the battle stands while it is open";
  for (int i = 0; i < 6 && battle->subState; ++i) {
    auto popup = cast<Popup_Tutorial>(battle->subState);
    ASSERT_TRUE(popup);
    clickWidget(cast<kite::KtObject>(popup->_ui->getAsset("btn_next", true)));
    play(20);
  }
  ASSERT_FALSE(battle->subState) << "its next button closed it";
  const int64_t closed = battle->_model->stepCount;
  play(30);
  EXPECT_GT(battle->_model->stepCount, closed + 20) << "and runs on once it is closed";

  // The keeper brings a spell and the psi for the berserker from the hero table.
  auto keeper = OmniData::OMNI->party_data->_mcguffin;
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->getSkillLevel("attack", "zap"), 1);
  auto ox = OmniData::OMNI->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_TRUE(ox);
  ASSERT_GE(battle->psi, ox->class_ptr->cost_summon) << "the first hero is affordable at once";

  // The summoning menu's berserker tab, its first hero, then a square beside the track.
  const double before = battle->psi;
  summonBrannoc();
  Ref<DefenderSprite> placed;
  for (const auto& m : *battle->_model->_defenders->members)
    if (auto d = cast<DefenderSprite>(m); d && d->character == ox) placed = d;
  ASSERT_TRUE(placed) << "the click on a legal square summoned him";
  EXPECT_EQ(placed->squareX, 4);
  EXPECT_EQ(placed->squareY, 4);
  EXPECT_DOUBLE_EQ(battle->psi, before - ox->class_ptr->cost_summon);
  watched = placed;
  watchedHero = ox;

  // The first rat on the track: the zap's key aims, a click on the rat's square casts.
  Ref<EnemySprite> rat;
  for (int i = 0; i < 1200 && !(rat = firstEnemyFrom(2)); ++i) play();
  ASSERT_TRUE(rat) << "the first wave came";
  const double ratHealth = rat->health;
  const double psiBeforeCast = battle->psi;
  key(kite::input::keyboard::KtKey::TWO);
  ASSERT_TRUE(battle->_battlefield->_selectedSpell);
  const Ref<Spell> zap = battle->_battlefield->_selectedSpell;
  EXPECT_EQ(zap->str_id, "zap");
  clickSquare(rat->squareX, rat->squareY);
  play(10);
  EXPECT_LT(battle->psi, psiBeforeCast) << "the zap was paid for";
  EXPECT_TRUE(rat->health < ratHealth || !rat->alive || rat->dying) << "the zap hit the rat";
  EXPECT_TRUE(heard.count("spell_zap_1")) << "the cast is heard";

  // The rest of the battle at four times the speed: Brannoc fights, the kills pay psi, gold and
  // experience, and the keeper lives.
  // The map's later tutorials are met as a player meets them: the third kill's page closes by a
  // click on the wave it points at (its next button when the wave has left the bar), the psi
  // page by its next button.
  battle->changeTimeMult(4);
  int pointed = 0, paged = 0;
  for (int i = 0; i < 6000 && !battle->battleOver; ++i) {
    if (auto popup = cast<Popup_Tutorial>(battle->subState)) {
      if (popup->tutBtn) {
        ++pointed;
        clickWidget(popup->tutBtn);
      } else {
        ++paged;
        clickWidget(cast<kite::KtObject>(popup->_ui->getAsset("btn_next", true)));
      }
      continue;
    }
    play();
  }
  // Whether the wave block is still on the bar at the third kill depends on the fight's pace:
  // without it the page has its next button.
  EXPECT_EQ(pointed + paged, 2) << "the third kill's page and the psi page, each once";
  EXPECT_GE(paged, 1) << "the psi page";
  ASSERT_TRUE(battle->battleOver);
  EXPECT_TRUE(battle->battleWon);
  EXPECT_TRUE(watchedStruck) << "Brannoc swung his axe";
  EXPECT_GT(battle->_model->_xp, 0) << "kills, not enemies dying at the keeper";
  EXPECT_GT(battle->_model->_gold, 0);
  EXPECT_TRUE(heardOneOf("axe_each_")) << "Brannoc's swings";
  EXPECT_TRUE(heardOneOf("hit_")) << "the blows landing";
  EXPECT_TRUE(heardOneOf("death_")) << "the enemies dying";
  // The zap over blows and deaths, the battle's loudest moments, stay inside full scale.
  EXPECT_GT(loudest, 0.1f);
  EXPECT_LT(loudest, 1.0f) << "the mix clipped";
}

// Every page of the ford's tutorials shows a button of its own, and closes as it says: the
// pages by their next button, the third kill's page by a click on the wave it points at, as
// the wave bar draws it. None waits on one click alone: the pointed page had no button, and a
// click anywhere but on the pointed wave's picture left the battle frozen.
TEST_F(State_BattleRoadTest, TheFordsTutorialsEachShowAButtonAndCloseTheWayTheySay) {
  enterTheFord();
  SoundManager::set_MUTE_MUSIC(true);
  int pages = 0;
  auto visibleNext = [](const Ref<Popup_Tutorial>& popup) {
    auto next = cast<kite::KtObject>(popup->_ui->getAsset("btn_next", true));
    return next && next->visible ? next : nullptr;
  };
  bool summoned = false;
  battle->changeTimeMult(4);
  for (int i = 0; i < 8000 && !battle->battleOver; ++i) {
    auto popup = cast<Popup_Tutorial>(battle->subState);
    if (!popup) {
      // Once the start pages are read, as a player would.
      if (!summoned && pages >= 2) {
        summonBrannoc();
        summoned = true;
      }
      play();
      continue;
    }
    ++pages;
    const int32_t at = popup->curr_index;
    const auto next = visibleNext(popup);
    EXPECT_TRUE(next) << "page " << pages << " \"" << popup->curr_tut->title << "\" has its button";
    if (popup->tutBtn) {
      // The page points at the next wave on the bar, its first block: a click on that block's
      // picture as drawn.
      const auto& blocks = battle->_enemyWaveBar->list_blocks;
      ASSERT_TRUE(blocks && !blocks->empty() && (*blocks)[0] && (*blocks)[0]->icon);
      clickWidget((*blocks)[0]->icon);
    } else {
      ASSERT_TRUE(next);
      clickWidget(next);
    }
    play(3);
    EXPECT_TRUE(battle->subState != popup || popup->curr_index != at)
        << "page " << pages << " closed or paged on";
  }
  EXPECT_TRUE(summoned);
  EXPECT_GE(pages, 4) << "the two start pages, the third kill's and the psi page";
  EXPECT_GE(battle->_model->kills, 3);
}

// A player without a mouse: the hero by the summoning menu's key, the pointer steered onto a
// square by the bound W/A/S/D, and Return there places him, where the finger's lists hold no
// square; the battle runs on with him.
TEST_F(State_BattleRoadTest, AKeyboardPlayerPlacesAHeroByTheBoundKeysAndReturn) {
  enterTheFord();
  SoundManager::set_MUTE_MUSIC(true);
  ASSERT_NO_FATAL_FAILURE(closeStartPages());
  auto ox = OmniData::OMNI->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_TRUE(ox);
  ASSERT_NO_FATAL_FAILURE(chooseBrannocByKeys());
  Square at = square(4, 4);
  ASSERT_TRUE(steerOnto(at, 12, 12)) << "the pointer on square 4,4";
  ASSERT_FALSE(defenderOf(ox));
  const double before = battle->psi;
  key(kite::input::keyboard::KtKey::ENTER);
  auto placed = defenderOf(ox);
  ASSERT_TRUE(placed) << "Return on the square placed Brannoc";
  EXPECT_EQ(placed->squareX, 4);
  EXPECT_EQ(placed->squareY, 4);
  EXPECT_DOUBLE_EQ(battle->psi, before - ox->class_ptr->cost_summon);
  EXPECT_FALSE(battle->_battlefield->_selectedChar) << "placed once";

  // On: the first wave comes and the battle runs with him on the field.
  Ref<EnemySprite> rat;
  for (int i = 0; i < 1200 && !(rat = firstEnemyFrom(0)); ++i) play();
  EXPECT_TRUE(rat) << "the wave came";
  const int64_t steps = battle->_model->stepCount;
  play(60);
  EXPECT_GT(battle->_model->stepCount, steps + 50) << "the battle runs on";
  EXPECT_TRUE(placed->alive);
}

// The pad's directions move the pointer a square at a time while a hero is chosen, and its
// select places him on the square they led to.
TEST_F(State_BattleRoadTest, ThePadsDirectionsAndSelectPlaceAHeroOnTheSquareTheyLedTo) {
  enterTheFord();
  SoundManager::set_MUTE_MUSIC(true);
  ASSERT_NO_FATAL_FAILURE(closeStartPages());
  auto ox = OmniData::OMNI->party_data->getCharacter("berserker", std::string("ox"));
  ASSERT_NO_FATAL_FAILURE(chooseBrannocByKeys());
  const Square from = square(3, 3);
  VEXILState::virtualMouse->setGamePosition(from.x + from.width / 2, from.y + from.height / 2);
  play();
  for (const char* name : {"menu_right", "menu_down"}) {
    battle->onActionDigital(*make<kite::input::actions::KtActionDigital>(name));
    play();
  }
  const Square to = square(4, 4);
  EXPECT_NEAR(KtG::mouse->x, to.x + to.width / 2, 1) << "the pointer on square 4,4";
  EXPECT_NEAR(KtG::mouse->y, to.y + to.height / 2, 1);
  battle->onActionDigital(*make<kite::input::actions::KtActionDigital>("menu_select"));
  play(3);
  auto placed = defenderOf(ox);
  ASSERT_TRUE(placed) << "the pad's select placed Brannoc";
  EXPECT_EQ(placed->squareX, 4);
  EXPECT_EQ(placed->squareY, 4);
}

}  // namespace
}  // namespace com::corvanta::vexil
