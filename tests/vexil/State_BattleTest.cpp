// The battle screen over the sample map: its set-up from the layout "ui/state_battle", the
// frame's two clocks and the model's steps, the dialog queue, the layout's requests, the
// speed steps and their buttons, and what it gives back when destroyed.
#include "vexil/screens/State_Battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "kite/KtSubState.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "vellum/core/Random.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/StateError.h"
#include "vexil/battle/BattleField.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_BattleMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Records the elapsed time it is updated with.
class Probe : public kite::KtSprite {
 public:
  // Starts at -1, a value no frame passes, so a probe that was never updated differs from one
  // updated with 0 on a paused map.
  double last = -1;
  void update(double elapsed) override { last = elapsed; }
};

// Helpers for the speed buttons, the raised triggers and hand-made layouts. They are static and
// take the screen or the text they work on, so a test can hold several battles at once.
class State_BattleTest : public test::BattleScreenFixture {
 protected:
  // A button missing from the layout counts as not toggled, so callers may ask for any index
  // without a null check of their own.
  static bool toggled(State_Battle& s, int32_t index) {
    auto b = s.getTimeButtonFromIndex(index);
    return b && b->get_toggled();
  }
  // Asks for each index up to TIME_STEP_COUNT and does not stop at a missing button, unlike
  // refreshTimeIndex. The indices come out in ascending order, so a test can compare the result
  // with a literal list.
  static std::vector<int32_t> toggledButtons(State_Battle& s) {
    std::vector<int32_t> on;
    for (int32_t i = 0; i < State_Battle::TIME_STEP_COUNT; ++i)
      if (toggled(s, i)) on.push_back(i);
    return on;
  }
  // The values of the last "time" trigger the screen raised.
  static std::string lastTimeTrigger(State_Battle& s) {
    // Walks from the back because new triggers are appended. "?" marks a "time" trigger without
    // values and "none" a queue without one, so a failed comparison prints a readable word. It
    // sees only what is still queued: a test that lets frames run in between may find less.
    for (auto it = s.list_delayed_tuts.rbegin(); it != s.list_delayed_tuts.rend(); ++it)
      if (it->trigger == "time") return it->values.empty() ? "?" : it->values[0];
    return "none";
  }
  static Ref<Popup_Confirmation> dialog(const std::string& code = "ask") {
    return make<Popup_Confirmation>("", "?", code);
  }
  // A layout of the screen's requirements, with the given groups and what else they hold.
  static std::string layout(const std::string& groups) {
    return "<layout><region name='screen' x='0' y='0' width='800' height='600'/>" + groups +
           "</layout>";
  }
  // Holds the pieces the set-up asks for, at fixed places the expected numbers can be worked out
  // from. The name picks the variant, "tall" or "wide"; extra goes in last, just before the
  // closing tag.
  static std::string group(const std::string& name, const std::string& extra = "") {
    return "<layout name='" + name +
           "'><group name='mcguffin' custom='mcguffin'/><group name='wave_bar' custom='wave_bar'/>"
           "<tile_test name='battlefield' x='0' y='40' width='640' height='384' tiles_w='20' "
           "tiles_h='12'/><region name='panel' x='0' y='424' width='800' height='176'/>"
           "<region name='selected_panel' x='640' y='40' width='160' height='384'/>"
           "<sprite name='wave_back' x='0' y='0' width='800' height='40' group='wave_bar'/>"
           "<text name='wave_text' width='72' size='10' text='Waves' group='wave_bar'/>"
           "<sprite name='mcg_health_bar' x='100' y='446' width='220' height='22' group='mcguffin'/>"
           "<sprite name='mcg_psi_bar' x='100' y='480' width='220' height='22' group='mcguffin'/>" +
           extra + "</layout>";
  }
};

// Checks the finished set-up in one go: the chosen layout, the map's place, the drawing order, the
// purse and bars, the wave bar and the starting speed. The pointers are asserted first because the
// later checks read through them.
TEST_F(State_BattleTest, TheSetUpBuildsTheHudTheFieldAndTheModelAndStartsTheWaves) {
  auto s = openBattle();
  ASSERT_TRUE(s->_model);
  ASSERT_TRUE(s->_battlefield);
  EXPECT_TRUE(s->_isLayoutTall);
  EXPECT_EQ(s->_layout, vellum::core::cast<kite::addons::ui::KtUI>(s->_ui->getAsset("tall")));
  EXPECT_EQ(s->_battleUI->_layout, s->_layout) << "the root layout remembers its child layout";
  // The map centred in the placeholder (640 × 384 at y 40) and the placeholder hidden.
  EXPECT_DOUBLE_EQ(s->_battlefield->get_x(), 0);
  // The field lands exactly on the placeholder's corner, so the centring offset is 0 both ways:
  // the sample map is as large as the placeholder.
  EXPECT_DOUBLE_EQ(s->_battlefield->get_y(), 40);
  EXPECT_FALSE(s->_layout->getAsset("battlefield")->visible);
  // Members end with the map, the HUD and the target-effect layer, in that order.
  const auto& m = *s->members;
  // An object's position in the member list; one that is absent gets the list's length, which no
  // present member reaches.
  auto at = [&](const auto& object) {
    return std::find(m.begin(), m.end(), Ref<kite::KtBasic>(object)) - m.begin();
  };
  EXPECT_LT(at(s->_battlefield), at(s->_ui));
  EXPECT_LT(at(s->_ui), at(s->_target_effect_group));
  // The purse holds the map's hero's psi; the bars show the hero full.
  EXPECT_EQ(s->_mcguffin, keeper);
  // The expected psi is read from the hero's own stats, so a change to the sample data does not
  // break the test. The check against 0 below keeps the comparisons from passing on an empty
  // purse.
  const double psi = keeper->getStats(true, true, -1, true)->psi;
  EXPECT_GT(psi, 0);
  EXPECT_DOUBLE_EQ(s->psi, psi);
  EXPECT_DOUBLE_EQ(s->maxPSI, psi);
  ASSERT_TRUE(s->_mcguffinMenu->psiBar);
  EXPECT_DOUBLE_EQ(s->_mcguffinMenu->psiBar->max, psi);
  // The psi point: a bar-high square at the bar's left end (back at 100, 480, 22 high).
  EXPECT_DOUBLE_EQ(s->_psi_point->x, 111);
  // The bar is 22 high, so the square's centre lies 11 in from each edge: 100 + 11 = 111 across
  // and 480 + 11 = 491 down.
  EXPECT_DOUBLE_EQ(s->_psi_point->y, 491);
  // The panel now stands on the root layout alone.
  EXPECT_TRUE(s->_ui->hasThis(s->_mcguffinMenu));
  EXPECT_FALSE(s->_layout->hasThis(s->_mcguffinMenu));
  EXPECT_FALSE(s->_enemyWaveBar->inactive) << "the waves have started";
  EXPECT_EQ(s->_enemyWaveBar->difficulty, "easy");
  EXPECT_FALSE(s->_enemyWaveBar->isBonus);
  EXPECT_DOUBLE_EQ(GameClock::timeMult, 1);
  // Index 3 is the step for multiplier 1, so the toggled button agrees with the clock checked just
  // above.
  EXPECT_EQ(toggledButtons(*s), std::vector<int32_t>{3});
  // The tutorial anchor: the map's middle, three quarters down.
  EXPECT_DOUBLE_EQ(s->rootTutorialPoint->x, 320);
  // 640 / 2 = 320 across; 384 * 0.75 = 288, and 40 + 288 = 328 down.
  EXPECT_DOUBLE_EQ(s->rootTutorialPoint->y, 40 + 384 * 0.75);
}

TEST_F(State_BattleTest, TallWinsOverWideAndALayoutWithOnlyWideUsesIt) {
  // "wide" stands first in the text, so "tall" has to win by its name and not by its place in the
  // file.
  addText("assets/xml/ui/state_battle.xml", layout(group("wide") + group("tall")));
  auto both = openBattle();
  EXPECT_TRUE(both->_isLayoutTall);
  EXPECT_EQ(both->_layout->name.value_or(""), "tall");
  // Replaces the text under the same path, so the next battle opened reads the layout with "wide"
  // alone.
  addText("assets/xml/ui/state_battle.xml", layout(group("wide")));
  auto wide = openBattle();
  EXPECT_FALSE(wide->_isLayoutTall);
  EXPECT_EQ(wide->_layout->name.value_or(""), "wide");
  EXPECT_TRUE(wide->_model);
}

// Each case leaves out one requirement. The screen must then set up no model, trace one message
// with both the layout's path and the missing piece, and hand over to the error state.
TEST_F(State_BattleTest, ALayoutLackingARequiredAssetIsOneErrorNamingIt) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The first layout has a group, but under a name that is neither "tall" nor "wide". The second
  // has a "tall" group with the other pieces and lacks only the wave bar, so the message can name
  // nothing else.
  const Case cases[] = {
      {"the group \"tall\" or \"wide\"", layout("<layout name='high'/>")},
      {"the group \"wave_bar\"",
       layout("<layout name='tall'><group name='mcguffin' custom='mcguffin'/><tile_test "
              "name='battlefield' width='640' height='384' tiles_w='20' tiles_h='12'/><region "
              "name='panel' width='8' height='8'/><region name='selected_panel' width='8' "
              "height='8'/><sprite name='mcg_health_bar' width='50' height='8' group='mcguffin'/>"
              "<sprite name='mcg_psi_bar' width='50' height='8' group='mcguffin'/></layout>")},
  };
  for (const Case& c : cases) {
    // The flag is static and the trace list is shared, so both are reset for each case. Otherwise
    // the first case's error would still count in the second.
    StateError::loaded_once = false;
    traces.clear();
    addText("assets/xml/ui/state_battle.xml", c.text);
    auto s = openBattle();
    EXPECT_FALSE(s->_model) << c.what << ": nothing is set up";
    size_t named = 0;
    // A trace counts only if it holds both texts, so other messages logged while opening do not
    // disturb the count of one.
    for (const auto& t : traces)
      if (t.find("ui/state_battle") != std::string::npos && t.find(c.what) != std::string::npos)
        ++named;
    EXPECT_EQ(named, 1u) << c.what;
    // A requested state switch takes effect on a later step, so the current state can only be
    // checked after one has run.
    step();
    EXPECT_TRUE(vellum::core::cast<StateError>(kite::KtG::get_state())) << c.what;
  }
}

// A frame adds its length times the speed to an accumulator, and the model takes one step for each
// 1/60 s gathered. Over 600 frames that gives 600 * speed steps: 150 at a quarter, 9600 at 16 and
// none while paused.
TEST_F(State_BattleTest, TheModelStepsByBattleTimeAtEachSpeed) {
  struct Case {
    double speed;
    int32_t steps;
  };
  // 600 frames of 1/60 s.
  const Case cases[] = {{0.25, 150}, {1, 600}, {16, 9600}, {0, 0}};
  for (const Case& c : cases) {
    auto s = openBattle();
    s->changeTimeMult(c.speed);
    auto model = s->counter();
    // Keeps the battle from ending during the long run at 16 times, since an ended battle's model
    // is no longer updated and the count would fall short.
    model->holdEnd = true;
    // Opening the battle may already have run frames. Clearing the count and the leftover time
    // makes the first tick below start from nothing.
    model->steps = 0;
    model->_accumulator = 0;
    for (int32_t i = 0; i < 600; ++i) {
      tick(*s);
      // At a quarter speed four frames make one step. The integer division gives 0 for frames 0 to
      // 2, 1 from frame 3 and 2 at frame 7, so the steps must be spread evenly and not arrive in
      // one batch.
      if (c.speed == 0.25 && i < 8) {
        EXPECT_EQ(model->steps, (i + 1) / 4) << "frame " << i;
      }
    }
    EXPECT_EQ(model->steps, c.steps) << c.speed;
  }
}

// One probe stands among the screen's members and one in the HUD, so a single tick shows which
// clock each gets. The tutorial wait shows the third rule: the larger of real and battle time.
TEST_F(State_BattleTest, TheHudRunsAtRealTimeTheMapAtBattleTimeAndTutorialsAtLeastAtRealTime) {
  auto s = openBattle();
  auto onScreen = make<Probe>();
  auto inHud = make<Probe>();
  s->add(onScreen);
  s->_ui->add(inHud);
  s->changeTimeMult(0);
  // The wait only counts up while tut_waiting is set. Starting it from 0 lets the sums below be
  // exact: 1/60 while paused, then 4/60 more at speed 4.
  s->tut_waiting = true;
  s->tut_wait = 0;
  tick(*s);
  EXPECT_DOUBLE_EQ(onScreen->last, 0) << "paused: the map stands still";
  EXPECT_DOUBLE_EQ(inHud->last, 1.0 / 60) << "the HUD keeps real time";
  EXPECT_DOUBLE_EQ(s->tut_wait, 1.0 / 60) << "tutorials run while paused";
  s->changeTimeMult(4);
  tick(*s);
  EXPECT_DOUBLE_EQ(onScreen->last, 4.0 / 60);
  EXPECT_DOUBLE_EQ(inHud->last, 1.0 / 60);
  EXPECT_DOUBLE_EQ(s->tut_wait, 5.0 / 60) << "at speed, tutorials take the battle time";
  s->battleOver = true;
  auto model = s->counter();
  const int32_t before = model->steps;
  tick(*s);
  EXPECT_EQ(model->steps, before) << "an ended battle's model is not updated";
}

// The table needs no open battle, so a bare screen will do. Powers of two and 0 are exact as
// doubles, which is why plain equality can be used.
TEST_F(State_BattleTest, TheSpeedTableAndItsLookups) {
  auto s = make<State_Battle>();
  const double table[] = {0, 0.25, 0.5, 1, 2, 4, 8, 16};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(s->timeIndexToMultiplier(i), table[i]) << i;
    EXPECT_EQ(s->getTimeIndexFromMult(table[i]), i) << i;
    EXPECT_EQ(s->multiplierToTimeIndex(table[i]), i) << i;
  }
  // An index outside 0 to 7 gives multiplier 0, the same as pause.
  for (int32_t i : {-1, 8}) EXPECT_EQ(s->timeIndexToMultiplier(i), 0) << i;
  // The two lookups differ for a number that is no step: one answers -1, so a caller can tell,
  // while the other falls back to index 0, which is pause.
  for (double m : {3.0, 0.3, -1.0}) {
    EXPECT_EQ(s->getTimeIndexFromMult(m), -1) << m;
    EXPECT_EQ(s->multiplierToTimeIndex(m), 0) << m;
  }
  EXPECT_FALSE(s->getTimeButtonFromIndex(3)) << "no layout, no button";
}

// The rows run in order on one battle, each starting from the speed the row before it left, so a
// row can't be moved or dropped without checking those after it.
TEST_F(State_BattleTest, SpeedChangesToggleOneButtonAndRaiseTheTimeTrigger) {
  auto s = openBattle();
  struct Step {
    const char* what;
    void (*act)(State_Battle&);
    double mult;
    int32_t button;  // -1: none toggled
    const char* trigger;
  };
  // A refused change leaves speed, button and last trigger as they were: 3 is no step, 2 is no
  // direction, 8 is no index, and a step beyond either end stops there. A pause by togglePause
  // from 4 resumes at 4, whereas choosing index 0 twice and then toggling resumes at 1.
  const Step steps[] = {
      {"0.5", [](State_Battle& b) { b.changeTimeMult(0.5); }, 0.5, 2, "0.5"},
      {"3 is no step", [](State_Battle& b) { b.changeTimeMult(3); }, 0.5, 2, "0.5"},
      {"faster", [](State_Battle& b) { b.deltaTime(1); }, 1, 3, "1"},
      {"2 is no direction", [](State_Battle& b) { b.deltaTime(2); }, 1, 3, "1"},
      {"to 4", [](State_Battle& b) { b.changeTimeIndex(5); }, 4, 5, "4"},
      {"pause at 4", [](State_Battle& b) { b.togglePause(); }, 0, 0, "0"},
      {"slower while paused", [](State_Battle& b) { b.deltaTime(-1); }, 0, 0, "0"},
      {"resume at 4", [](State_Battle& b) { b.togglePause(); }, 4, 5, "4"},
      {"index 0 pauses", [](State_Battle& b) { b.changeTimeIndex(0); }, 0, 0, "0"},
      {"index 0 again", [](State_Battle& b) { b.changeTimeIndex(0); }, 0, 0, "0"},
      {"resume at 1", [](State_Battle& b) { b.togglePause(); }, 1, 3, "1"},
      {"a quarter", [](State_Battle& b) { b.changeTimeIndex(1); }, 0.25, 1, "0.25"},
      {"to 16", [](State_Battle& b) { b.changeTimeIndex(7); }, 16, 7, "16"},
      {"past 16", [](State_Battle& b) { b.deltaTime(1); }, 16, 7, "16"},
      {"index 8", [](State_Battle& b) { b.changeTimeIndex(8); }, 16, 7, "16"},
  };
  // No frame runs inside the loop, so queued triggers are not used up and the newest "time"
  // trigger is still there to be read.
  for (const Step& st : steps) {
    st.act(*s);
    EXPECT_EQ(GameClock::timeMult, st.mult) << st.what;
    EXPECT_EQ(toggledButtons(*s), st.button < 0 ? std::vector<int32_t>{}
                                                : std::vector<int32_t>{st.button})
        << st.what;
    EXPECT_EQ(lastTimeTrigger(*s), st.trigger) << st.what;
  }
  // The same step again still raises the trigger.
  const size_t queued = s->list_delayed_tuts.size();
  s->changeTimeIndex(7);
  EXPECT_EQ(s->list_delayed_tuts.size(), queued + 1);
  // A fresh pause from 1 resumes at 1.
  s->changeTimeMult(1);
  s->togglePause();
  s->togglePause();
  EXPECT_EQ(GameClock::timeMult, 1);
}

// refreshTimeIndex goes from the buttons back to the clock: it looks for the toggled one and
// applies its step, giving up at the first index that has no button.
TEST_F(State_BattleTest, RefreshReadsTheButtonsUpToTheFirstGap) {
  auto s = openBattle();
  s->changeTimeIndex(4);
  GameClock::timeMult = 1;  // as a new dialog leaves it
  s->refreshTimeIndex();
  EXPECT_EQ(GameClock::timeMult, 2) << "the toggled button's step again";
  // Opens a gap at index 5. Choosing that step still sets the speed to 4, although no button can
  // show it.
  s->_layout->removeAsset("time_5");
  s->changeTimeIndex(5);
  EXPECT_EQ(GameClock::timeMult, 4);
  EXPECT_TRUE(toggledButtons(*s).empty()) << "a missing button: every other one untoggled";
  // Button 6 stands for 8 and is toggled by hand behind the gap. If the search went past index 5,
  // the clock would read 8 and not stay at 1.
  s->getTimeButtonFromIndex(6)->set_toggled(true);
  GameClock::timeMult = 1;
  s->refreshTimeIndex();
  EXPECT_EQ(GameClock::timeMult, 1) << "the buttons after the gap are never read";
}

// The first dialog opens on the next step and the others wait in the order asked for. Each close
// starts the half-second pause before the next one.
TEST_F(State_BattleTest, DialogsOpenOneAtATimeHalfASecondApart) {
  auto s = openBattle();
  auto first = dialog("one"), second = dialog("two"), third = dialog("three");
  for (const auto& d : {first, second, third}) s->openSubState(d);
  step();
  EXPECT_EQ(s->subState, first);
  EXPECT_EQ(s->pendingSubStates, (std::vector<Ref<kite::KtSubState>>{second, third}));
  s->closeSubState();
  // 29 steps make 493 ms, so a step is 17 ms. Two more bring it to 527 ms, past the half second.
  step(29);  // 493 ms
  EXPECT_FALSE(s->subState);
  step(2);
  EXPECT_EQ(s->subState, second) << "0.5 s of real time after the close";
  // Stops battle time before the second close, so the third dialog can only come if the pause
  // between dialogs ignores the speed.
  GameClock::timeMult = 0;
  s->closeSubState();
  step(31);
  EXPECT_EQ(s->subState, third) << "the queue's timer runs in real time";
  EXPECT_TRUE(s->pendingSubStates.empty());
  s->closeSubState();
  step(31);
  EXPECT_FALSE(s->subState) << "an empty queue opens nothing";
}

// An offer to place a saved formation only makes sense on an untouched battle. Each of the two
// ways to touch it is tried on its own battle, and the last battle shows that the offer does open
// otherwise.
TEST_F(State_BattleTest, AFormationOfferLapsesOnceAHeroIsPlacedOrPsiSpent) {
  auto s = openBattle();
  EXPECT_TRUE(s->allowFormation());
  s->setPSI(s->psi - 1);
  EXPECT_FALSE(s->allowFormation());
  auto offer = dialog("confirm_formation");
  // The refused dialog is destroyed as well as dropped: nothing else would own it once the screen
  // turns it away.
  s->openSubState(offer);
  step();
  EXPECT_FALSE(s->subState) << "never shown";
  EXPECT_TRUE(s->pendingSubStates.empty()) << "never queued";
  EXPECT_TRUE(offer->get_destroyed());
  s->setPSI(s->maxPSI);
  // A new battle, so the placed hero is what ends the offer here and not the psi spent above.
  auto placed = openBattle();
  placed->_model->placeDefender(ox, nullptr, 8, 3, false);
  EXPECT_FALSE(placed->allowFormation());
  auto fresh = openBattle();
  fresh->openSubState(dialog("confirm_formation"));
  step();
  EXPECT_TRUE(fresh->subState) << "an untouched battle shows the offer";
}

// Requests starting with "ui_get:" or "ui_get_group:" are answered by what follows or by the data.
// Others are matched by their whole name, and an unknown one gives null.
TEST_F(State_BattleTest, RequestsAnswerByPrefixAndByName) {
  auto s = openBattle();
  auto sender = s->_layout;
  auto ask = [&](const std::string& id, const Dynamic& data = Dynamic()) {
    return s->getRequest(id, sender, data);
  };
  // A definition of the layout group, as its XML text.
  Dynamic def = ask("ui_get:def", Dynamic("range_preview_text_ranged"));
  ASSERT_TRUE(def.isString());
  EXPECT_NE(def.asString().find("range_preview_text_ranged"), std::string::npos);
  EXPECT_TRUE(ask("ui_get:def", Dynamic("no_such_definition")).isNull());
  EXPECT_TRUE(ask("ui_get:effect", Dynamic("spark")).isNull());
  // The request creates the panel and stores it on the screen. The second argument is bound by
  // reference and read when compared, so it is the new panel whichever argument is evaluated
  // first.
  EXPECT_EQ(static_cast<std::shared_ptr<vellum::core::Object>>(ask("ui_get:battle_enemy_menu").asObject()),
            s->_battleEnemyMenu)
      << "a new enemy panel, kept by the screen";
  EXPECT_TRUE(ask("battle_enemy_menu").isNull()) << "no prefix";
  EXPECT_TRUE(ask("x ui_get:def", Dynamic("range_preview_text_ranged")).isNull())
      << "the prefix stands at 0";
  // Groups: the two named ones are made and kept; another one is a plain empty group.
  auto oldPanel = s->_mcguffinMenu;
  // Asking again makes a fresh panel and replaces the one the screen held, so a pointer taken
  // earlier no longer names the screen's panel.
  Dynamic panel = ask("ui_get_group:", Dynamic("mcguffin"));
  EXPECT_EQ(static_cast<std::shared_ptr<vellum::core::Object>>(panel.asObject()), s->_mcguffinMenu);
  EXPECT_NE(s->_mcguffinMenu, oldPanel);
  Dynamic bar = ask("ui_get_group:", Dynamic("wave_bar"));
  EXPECT_EQ(static_cast<std::shared_ptr<vellum::core::Object>>(bar.asObject()), s->_enemyWaveBar);
  auto waveBar = s->_enemyWaveBar;
  Dynamic other = ask("ui_get_group:", Dynamic("info"));
  auto plain = vellum::core::cast<kite::addons::ui::KtUIGroup>(
      Ref<vellum::core::Object>(other.asObject()));
  ASSERT_TRUE(plain);
  // A group under an unknown name is a plain one and not a CustomUIGroup, and asking for it leaves
  // the kept wave bar alone.
  EXPECT_FALSE(vellum::core::cast<CustomUIGroup>(Ref<vellum::core::Object>(other.asObject())));
  EXPECT_EQ(s->_enemyWaveBar, waveBar);
  EXPECT_EQ(ask("difficulty").asString(), "easy");
  EXPECT_FALSE(ask("isExaltedBattle").asBool());
  EXPECT_TRUE(ask("something").isNull());
  // A screen that was never opened has neither model nor layout; both kinds of request must then
  // answer null, even with no sender.
  auto bare = make<State_Battle>();
  EXPECT_TRUE(bare->getRequest("difficulty", nullptr, Dynamic()).isNull()) << "no model";
  EXPECT_TRUE(bare->getRequest("ui_get:def", nullptr, Dynamic("x")).isNull()) << "no layout";
}

// The first call measures the bar and keeps the answer, so the order matters: it must be asked
// once before the bar is resized. A bar 500 high in a 600-pixel game still gets the old answer.
TEST_F(State_BattleTest, TheWaveBarPositionIsMeasuredOnce) {
  auto s = openBattle();
  EXPECT_TRUE(s->isWaveBarOnTop()) << "a 40-pixel bar in a 600-pixel game";
  s->_enemyWaveBar->autoBounds = false;
  s->_enemyWaveBar->set_height(500);
  EXPECT_TRUE(s->isWaveBarOnTop());
  EXPECT_FALSE(make<State_Battle>()->isWaveBarOnTop()) << "no wave bar";
}

TEST_F(State_BattleTest, OnlyTheRootLayoutsFinishLoadInitialisesTheMenus) {
  auto s = openBattle();
  // A fresh bar has an empty difficulty. Put in the screen's place for it, it shows whether an
  // event initialised the menus.
  auto wave = make<UI_EnemyWaveBar>(0.0, 0.0);
  s->_enemyWaveBar = wave;
  // The same event is sent twice and only the sender differs, so the screen must tell its root
  // layout from the layout inside it.
  s->getEvent("finish_load", s->_layout, Dynamic());
  EXPECT_TRUE(wave->difficulty.empty()) << "a child layout's finish is ignored";
  s->getEvent("finish_load", s->_ui, Dynamic());
  EXPECT_EQ(wave->difficulty, "easy");
}

TEST_F(State_BattleTest, TheMapsTutorialsAreTheScreens) {
  auto s = openBattle();
  ASSERT_EQ(s->list_tuts.size(), 3u) << "the sample map's own";
  EXPECT_EQ(s->list_tuts[0]->trigger, "start");
  EXPECT_EQ(s->list_tuts[0]->list_tuts.size(), 2u);
  EXPECT_EQ(s->list_tuts[1]->trigger, "kill");
  EXPECT_EQ(s->list_tuts[2]->trigger, "reach_wave");
  EXPECT_TRUE(s->tut_waiting);
  step(7);
  EXPECT_FALSE(s->tut_waiting) << "\"start\" is raised just after 0.1 s";
  // The map's "tutorial" elements, in document order, become the screen's own buckets.
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/maps/harrow_ford.xml");
  // The extra parentheses keep this line from being read as a function declaration. A file that
  // can't be opened leaves the text empty, and the assertion below then stops the test.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("</");
  ASSERT_NE(end, std::string::npos);
  // The last "</" belongs to the root's closing tag, so the new elements become the root's last
  // children. They follow the map's own three at indices 3 and 4, and "Start" is read as "start".
  text.insert(end, "<tutorial trigger='Start'/><tutorial trigger='time'/>");
  addText("assets/maps/harrow_ford.xml", text);
  auto taught = openBattle();
  ASSERT_EQ(taught->list_tuts.size(), 5u);
  EXPECT_EQ(taught->list_tuts[3]->trigger, "start");
  EXPECT_EQ(taught->list_tuts[4]->trigger, "time");
}

// Finishing the transition in takes over the engine's shared manager and switches its own updating
// off. Both ways out must undo that, or tweens on later screens would stand still.
TEST_F(State_BattleTest, TheBorrowedTweenManagerIsGivenBackOnLeaving) {
  auto tweens = kite::KtG::plugins->get<kite::tweens::KtTweenManager>();
  ASSERT_TRUE(tweens);
  // The second round starts from what the first gave back, so it also relies on the manager having
  // been restored.
  for (bool throughTransition : {true, false}) {
    auto s = openBattle();
    s->finishTransIn();
    EXPECT_EQ(s->_tweens, tweens);
    EXPECT_FALSE(tweens->active) << "the battle drives the tweens";
    // Leaving through the transition, or switched away without one (destroyed).
    if (throughTransition)
      s->transitionToState(make<kite::KtState>());
    else
      kite::KtG::switchState(make<kite::KtState>());
    step();
    EXPECT_FALSE(s->_tweens);
    EXPECT_TRUE(tweens->active) << (throughTransition ? "transition" : "destroy");
  }
}

TEST_F(State_BattleTest, DestroyReleasesTheBattleAndTheQueuedDialogs) {
  auto s = openBattle();
  // Keeps the model alive past the screen's end, so its link back to the screen can still be
  // looked at.
  auto model = s->_model;
  auto first = dialog("one"), queued = dialog("two");
  s->openSubState(first);
  // The second dialog is never opened. The screen still owns it and must destroy it together with
  // the queue.
  s->openSubState(queued);
  kite::KtG::switchState(make<kite::KtState>());
  step();
  EXPECT_TRUE(s->get_destroyed());
  EXPECT_FALSE(s->_model);
  EXPECT_FALSE(s->_battlefield);
  EXPECT_FALSE(model->_ptr_state) << "the model let go of the screen";
  EXPECT_TRUE(queued->get_destroyed());
  EXPECT_TRUE(s->pendingSubStates.empty());
}

// Both random sources are seeded before the battle opens, so set-up and play draw the same numbers
// in each run. The two summary lines must then be equal as text.
TEST_F(State_BattleTest, OneSeedPlaysTheSameBattleTwice) {
  // What a battle leaves after 300 frames at 16 times (the sample battle lasts about 450): every
  // creature's square and health, the waves, the purse and the engine generator's state.
  auto play = [&] {
    kite::KtG::random->set_initialSeed(9);
    uint32_t fraction = 5;
    vellum::core::Random::setSource(vellum::core::Callable<double()>([&fraction] {
      // The unsigned product wraps modulo 2^32, which is well defined. The upper 24 bits divided
      // by 2^24 give a number from 0 up to but not including 1: from 5 the state becomes
      // 1222621274, and the result is about 0.2847.
      fraction = fraction * 1103515245u + 12345u;
      return (fraction >> 8) / double(1u << 24);
    }));
    auto s = openBattle();
    s->_model->placeDefender(ox, nullptr, 8, 3, false);
    s->changeTimeMult(16);
    for (int32_t i = 0; i < 300; ++i) tick(*s);
    std::string line = "waves " + std::to_string(s->_model->wavesCount) + " psi " +
                       std::to_string(s->psi) + " seed " +
                       std::to_string(kite::KtG::random->get_currentSeed());
    for (const auto& e : s->_model->getAllEnemies())
      if (e) line += " e" + std::to_string(e->x) + "," + std::to_string(e->y) + "," + std::to_string(e->health);
    for (const auto& d : s->_model->getAllDefenders())
      if (d) line += " d" + std::to_string(d->x) + "," + std::to_string(d->y) + "," + std::to_string(d->health);
    // The source holds a reference to the local variable fraction, so it must be taken out before
    // this function returns.
    vellum::core::Random::setSource(nullptr);
    return line;
  };
  const std::string first = play();
  // Without an enemy in the summary, two empty fields would compare equal and show little.
  EXPECT_NE(first.find(" e"), std::string::npos) << "enemies are on the field: " << first;
  EXPECT_EQ(play(), first);
}

// Screen, model and field refer to one another. A strong reference in a circle, or one left with
// the engine, would keep them alive and the weak pointers would not expire.
TEST_F(State_BattleTest, AScreenSwitchedAwayIsFreedWithItsBattle) {
  std::weak_ptr<State_Battle> screen;
  std::weak_ptr<BattleModel> model;
  std::weak_ptr<BattleField> field;
  {
    // The block ends this strong reference before the switch, so afterwards only the game itself
    // could still hold the screen.
    auto s = openBattle();
    s->_model->placeDefender(ox, nullptr, 8, 3, false);
    for (int32_t i = 0; i < 30; ++i) tick(*s);
    screen = s;
    model = s->_model;
    field = s->_battlefield;
  }
  kite::KtG::switchState(make<kite::KtState>());
  step();
  EXPECT_TRUE(screen.expired()) << "the screen";
  EXPECT_TRUE(model.expired()) << "the model";
  EXPECT_TRUE(field.expired()) << "the battlefield";
}

}  // namespace
}  // namespace com::corvanta::vexil
