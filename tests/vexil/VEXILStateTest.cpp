// The base game screen stepped through the engine: the game clock and its speed factor, the
// flash, screen-local timers, input-action routing, the frame-rate figures and the banners.
#include "vexil/app/VEXILState.h"

#include <gtest/gtest.h>

#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/actions/KtActionAnalog.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/StateError.h"
#include "vexil/data/HotKeys.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/screens/State_Options.h"
#include "vexil/tutorials/HintBucket.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using testing::RecordingScreen;
using vellum::core::make;
using vellum::core::Ref;

// An achievement record as the banner reads it: its flag by name.
class Reached : public vellum::core::Object {
  VELLUM_CLASS(Reached)
 public:
  bool achieved = true;
};

class VEXILStateTest : public testing::ScreenFixture {};

// A layout that is there but cannot be read stops the screen with the error screen, whose
// message names the file, the reason and, where the text tells it, the line.
TEST_F(VEXILStateTest, ALayoutThatCannotBeReadOpensTheErrorScreenNamingFileLineAndReason) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> said;  // parts of the error line
  };
  const Case cases[] = {
      {"cut", "<layout><button name='one'/>\n<group>", {"assets/xml/ui/cut.xml: ", "line 2"}},
      {"notxml", "just some words", {"assets/xml/ui/notxml.xml: "}},
      {"noroot", "<!-- nothing but a note -->", {"assets/xml/ui/noroot.xml: ", "no root element"}},
  };
  for (const Case& c : cases) {
    addText(std::string("assets/xml/ui/") + c.name + ".xml", c.text);
    // Clears what StateError keeps between screens, so that one case's error cannot affect the
    // next.
    StateError::resetStatics();
    std::vector<std::string> lines;
    auto old = vellum::core::Trace::get();
    // The handler writes into a local vector by reference, so the old handler has to be back
    // before this pass of the loop ends.
    vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      lines.push_back(v.toString());
    });
    openScreen(std::string("ui/") + c.name);
    for (int i = 0; i < 3; ++i) step();
    vellum::core::Trace::set(old);
    EXPECT_TRUE(vellum::core::cast<StateError>(kite::KtG::get_state())) << c.name;
    // Three steps were run but one line is expected, so the error is reported once and not once a
    // frame. The assertion also guards the reads of lines[0] below.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(lines[0].rfind("Error: ", 0), 0u) << lines[0];
    for (const std::string& part : c.said)
      EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("(layout \"ui/" + std::string(c.name) + "\")"), std::string::npos)
        << lines[0];
  }
  StateError::resetStatics();
  // A layout that is not there at all is no error: the screen simply has no widgets.
  openScreen("ui/not_there");
  step();
  EXPECT_FALSE(vellum::core::cast<StateError>(kite::KtG::get_state()));
}

TEST_F(VEXILStateTest, TheGameClockIsTheStepTimesTheSpeedAndEveryNewScreenStartsAtOne) {
  struct Case {
    double mult;
    int64_t ms;
    double elapsed;
  };
  const Case cases[] = {{1, 17, 1.0 / 60}, {2, 17, 1.0 / 30}, {0, 17, 0}, {0.25, 17, 1.0 / 240}};
  auto s = openScreen();
  for (const Case& c : cases) {
    // A step is 1/60 s of real time, and the factor scales it: 0.25 gives 1/240 s, and 0 stops the
    // clock.
    GameClock::timeMult = c.mult;
    step();
    EXPECT_DOUBLE_EQ(GameClock::elapsed, c.elapsed) << c.mult;
  }
  // The factor is left at 4 on purpose of the check: the next screen must put it back to 1 itself.
  GameClock::timeMult = 4;
  openScreen();
  EXPECT_EQ(GameClock::timeMult, 1) << "a new screen plays at normal speed";
}

TEST_F(VEXILStateTest, APausedScreenKeepsItsMembersAndTimersStillButTheFlashFades) {
  auto s = openScreen();
  int fired = 0;
  s->timer("t", 0.05, [&] { ++fired; });
  VEXILState::VEXILFlash(0x336699, 1);
  // From here 30 steps make 0.5 s of real time and no game time. The flash of 1 s falls from 1 to
  // 0.5, while the timer has not advanced at all.
  GameClock::timeMult = 0;
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(fired, 0) << "screen timers run on game time";
  EXPECT_NEAR(VEXILState::_flashAlpha, 0.5, 1e-9) << "the flash runs on real time";
  GameClock::timeMult = 1;
  // Three steps add up to just 0.05 s, where rounding could decide, so a fourth takes the timer
  // clearly past its time.
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(fired, 1);
}

TEST_F(VEXILStateTest, AUniqueTimerWaitsForThePendingOneToFire) {
  auto s = openScreen();
  int fired = 0;
  s->timer(
      "once", 0.03, [&] { ++fired; }, true);
  // The last argument makes the timer unique by name: while the first "once" is pending, this call
  // adds nothing.
  s->timer(
      "once", 0.03, [&] { ++fired; }, true);
  // Two steps make about 0.033 s, enough for 0.03 where one is not. Had both timers been kept, the
  // count would be 2.
  step();
  step();
  EXPECT_EQ(fired, 1);
  s->timer(
      "once", 0.01, [&] { ++fired; }, true);
  step();
  EXPECT_EQ(fired, 2) << "once fired, the same call adds a new one";
}

TEST_F(VEXILStateTest, AFlashIsOpaqueIgnoredWhileShowingUnlessForcedAndFadesOverItsDuration) {
  auto s = openScreen();
  // Looks the sprite up at each call, so it reads the right one even after a forced flash has
  // replaced it.
  auto pixel = [] { return VEXILState::_flashFx->get_pixels()->getPixel32(0, 0); };
  VEXILState::VEXILFlash();
  EXPECT_EQ(pixel(), 0xFFFFFFFFu) << "white by default";
  // From x -1 a width of 802 reaches one pixel past both sides of an 800-pixel-wide screen.
  EXPECT_EQ(VEXILState::_flashFx->x, -1);
  EXPECT_EQ(VEXILState::_flashFx->get_width(), 802);
  EXPECT_EQ(VEXILState::_flashFx->get_height(), 602);
  struct Case {
    uint32_t color;
    double duration;
    bool force;
    uint32_t shown;
    double down;
  };
  // The cases build on each other: each meets the flash the one before left showing. The fade rate
  // is 1 divided by the duration, so 2 s gives 0.5 and 0.25 s gives 4. The ignored first case
  // keeps the rate 1 of the default flash.
  const Case cases[] = {
      {0x00FF0000, 2, false, 0xFFFFFFFF, 1},   // ignored: a flash shows
      {0x00FF0000, 2, true, 0xFFFF0000, 0.5},  // forced, the transparent alpha made opaque
      {0x80123456, 0.25, true, 0xFF123456, 4},
  };
  for (const Case& c : cases) {
    VEXILState::VEXILFlash(c.color, c.duration, c.force);
    EXPECT_EQ(pixel(), c.shown) << std::hex << c.color;
    EXPECT_EQ(VEXILState::_flashAlpha, 1);
    EXPECT_EQ(VEXILState::_flashAlphaDown, c.down);
  }
  // At rate 4 a step takes 4/60, or 1/15, off the alpha. After 14 steps 1/15 is left; the
  // fifteenth brings it to about 0 and the sixteenth absorbs rounding.
  for (int i = 0; i < 14; ++i) step();
  EXPECT_TRUE(VEXILState::_flashing);
  step();
  step();
  EXPECT_FALSE(VEXILState::_flashing) << "a quarter second of real time";
  EXPECT_TRUE(VEXILState::_flashFx) << "the sprite stays until the next flash";
}

// A dialog over the screen that is itself a game screen's kind of state.
class GameDialog : public kite::KtSubState, public IVEXILState {
 public:
  // Only the two action handlers write here; the other overrides are empty or return neutral
  // values to satisfy the interface.
  std::vector<std::string> seen;
  void getEvent(const std::string&, const Sender&, const vellum::core::Dynamic&,
                const Params&) override {}
  vellum::core::Dynamic getRequest(const std::string&, const Sender&, const vellum::core::Dynamic&,
                                   const Params&) override {
    return {};
  }
  void forceFocus(bool, const Sender&) override {}
  Ref<kite::addons::ui::KtUICursor> get_cursor() override { return nullptr; }
  void vexilUpdate(double) override {}
  void onActionAnalog(kite::input::actions::KtActionAnalog&) override { seen.push_back("analog"); }
  void onActionDigital(kite::input::actions::KtActionDigital&) override {
    seen.push_back("digital");
  }
  void setupActions() override {}
  // The interface's add and remove lead to the sub-state's own member list, so the dialog still
  // works as an engine group.
  Basic add(const Basic& o) override { return KtSubState::add(o); }
  Basic remove(const Basic& o, bool splice) override { return KtSubState::remove(o, splice); }
  void onCursorEvent(const std::string&, const Sender&) override {}
  bool get__makeCursor() override { return false; }
  bool set__makeCursor(bool v) override { return v; }
  bool get_usingGamepad() override { return false; }
  bool set_usingGamepad(bool v) override { return v; }
  Ref<kite::input::gamepad::KtGamepad> get_gamepad() override { return nullptr; }
  Ref<kite::input::gamepad::KtGamepad> set_gamepad(
      const Ref<kite::input::gamepad::KtGamepad>& v) override {
    return v;
  }
  Ref<kite::addons::ui::KtUI> get__ui() override { return nullptr; }
  std::string get_actionSet() override { return ""; }
  Ref<HintBucket> get_hintBucket() override { return nullptr; }
  Ref<HintBucket> set_hintBucket(const Ref<HintBucket>& v) override { return v; }
};

// The static senders look up the innermost state and deliver to it alone. The test puts a game
// dialog and then a plain sub-state over the screen and watches who receives.
TEST_F(VEXILStateTest, ActionsReachOnlyTheInnermostGameState) {
  auto s = openScreen();
  auto digital = make<kite::input::actions::KtActionDigital>("menu_select");
  auto analog = make<kite::input::actions::KtActionAnalog>("move");
  VEXILState::sendActionDigital(*digital);
  VEXILState::sendActionAnalog(*analog);
  EXPECT_EQ(s->seen, (std::vector<std::string>{"digital", "analog"}));
  auto dialog = make<GameDialog>();
  s->openSubState(dialog);
  // The sub-state opens during a step, so the dialog is the innermost state only after it.
  step();
  // The dialog has two bases, so the cast picks its interface part, the pointer type that the
  // lookup returns.
  EXPECT_EQ(VEXILState::getLeafVEXILState(), static_cast<IVEXILState*>(dialog.get()));
  VEXILState::sendActionDigital(*digital);
  EXPECT_EQ(dialog->seen, (std::vector<std::string>{"digital"}));
  EXPECT_EQ(s->seen.size(), 2u) << "the screen under a dialog gets none";

  // A plain sub-state does not implement IVEXILState. The lookup then gives null and the action is
  // dropped; it does not fall back to the screen below.
  auto plain = make<kite::KtSubState>();
  s->openSubState(plain);
  step();
  EXPECT_EQ(VEXILState::getLeafVEXILState(), nullptr);
  VEXILState::sendActionDigital(*digital);
  EXPECT_EQ(s->seen.size(), 2u);
  EXPECT_EQ(dialog->seen.size(), 1u);
}

TEST_F(VEXILStateTest, TheFrameRateIsZeroWithoutAGameScreenOrAnInterval) {
  EXPECT_EQ(GameClock::fps(), 0) << "a plain engine state";
  auto s = openScreen();
  EXPECT_EQ(GameClock::fps(), 0) << "before the counter starts";
  // Five frames over an interval of 0 would mean a division by zero, so the figure has to be 0
  // instead.
  s->module->_frameCount = 5;
  EXPECT_EQ(s->module->currentFps(), 0) << "an interval of 0";
  // Puts the current time 10 ms before the interval's start, which would otherwise give a negative
  // rate.
  s->module->_currentTime = s->module->_itvTime - 10;
  EXPECT_EQ(s->module->currentFps(), 0) << "an interval below 0";
}

// The frame-rate counter fed with frames at chosen times of the game's clock.
class FpsTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    screen = openScreen();
    m = screen->module;
    // The clock must stand at 1000 before the counter is made, because running time is measured
    // from that moment.
    game->ticks = 1000;
    // Called directly, which skips the one-second delay after which a screen starts its counter.
    m->makeFPSCounter(nullptr);
    event = make<vellum::events::Event>("enterFrame", false, false);
  }
  // Moves the clock first and then hands the counter one frame, without stepping the stage, so the
  // test alone decides each frame's length.
  void frameAfter(int32_t ms) {
    game->ticks += ms;
    m->updateFPS(*event);
  }
  Ref<RecordingScreen> screen;
  Ref<VEXILStateModule> m;
  Ref<vellum::events::Event> event;
};

TEST_F(FpsTest, AFrameCountsAtMost250AndTheFiguresRefreshAfterMoreThan250) {
  frameAfter(16);  // measured from 0: counts 250, which is not over 250
  EXPECT_EQ(m->_rollingTime, 250);
  EXPECT_EQ(m->_frameCount, 1);
  frameAfter(900);
  EXPECT_EQ(m->_rollingTime, 500) << "a 900 ms frame counts 250";
  EXPECT_EQ(m->_frameCount, 0) << "refreshed: the interval starts again";
  // The new interval starts at the present time: 1000 + 16 + 900 = 1916.
  EXPECT_EQ(m->_itvTime, 1916);
  // A refresh takes 250 off the timer rather than clearing it: 250 + 250 - 250 leaves 250.
  EXPECT_EQ(m->_updateTimer, 250);
  // The rolling figure uses the capped times, 2 frames in 0.5 s, while the average below uses the
  // real clock and truncates 2.18 to 2.
  EXPECT_EQ(m->rollingAverageFps(), 4);
  EXPECT_EQ(m->averageFps(), 2) << "2 frames in 0.916 s";
  EXPECT_DOUBLE_EQ(m->runningTime(), 0.916);
}

TEST_F(FpsTest, TheWindowSlidesAfter3000FramesToTheFigures58And60) {
  frameAfter(16);  // counts 250 and leaves the window first
  // With the first frame this makes 3001 frames, one more than the window holds, so the 250 drops
  // out and 16000 + 34000 = 50000 ms remain.
  for (int i = 0; i < 1000; ++i) frameAfter(16);
  for (int i = 0; i < 2000; ++i) frameAfter(17);
  EXPECT_EQ(m->_rollingCount, 3000);
  EXPECT_EQ(m->_rollingLength, 3000);
  EXPECT_EQ(m->_rollingTime, 1000 * 16 + 2000 * 17);
  // 3000 frames in 50 s are exactly 60.
  EXPECT_EQ(m->rollingAverageFps(), 60);
  // 1000 / 17 is 58.8, and the figure is truncated, not rounded.
  EXPECT_EQ(m->currentFps(), 58) << "the current interval holds 17 ms frames only";
  EXPECT_EQ(GameClock::fps(), 58);
  // The total counts every frame since the start, including the one that left the window.
  EXPECT_EQ(m->_totalCount, 3001);
}

TEST_F(FpsTest, TheStagesFramesFeedTheCounterUntilTheScreenGoes) {
  auto fresh = openScreen();
  int32_t before = fresh->module->_totalCount;
  // 70 steps are about 1.17 s, past the one-second delay before counting begins.
  for (int i = 0; i < 70; ++i) step();
  EXPECT_GT(fresh->module->_totalCount, before) << "started one second after create";
  // Holds the module beyond its screen's life, so its counter can still be read after the switch.
  Ref<VEXILStateModule> old = fresh->module;
  openScreen();
  int32_t total = old->_totalCount;
  // If the destroyed module still listened to the stage, this step would raise its total.
  step();
  EXPECT_EQ(old->_totalCount, total);
  EXPECT_TRUE(old->destroyed);
}

TEST_F(VEXILStateTest, AScreenGoneWithinTheSecondNeverStartsTheCounter) {
  auto s = openScreen();
  // Kept so that the module can be inspected after its screen has gone.
  Ref<VEXILStateModule> m = s->module;
  openScreen();
  for (int i = 0; i < 70; ++i) step();
  // The array is made with the counter, so null shows that the pending start was dropped along
  // with the screen.
  EXPECT_EQ(m->_rollingArray, nullptr);
  EXPECT_EQ(m->_totalCount, 0);
}

TEST_F(VEXILStateTest, BannersShowOneAfterTheOtherAndGoWithTheScreen) {
  auto s = openScreen();
  auto first = make<Reached>(), second = make<Reached>(), not_yet = make<Reached>();
  not_yet->achieved = false;
  size_t members = s->members->size();
  // A record whose flag is false adds no member at all.
  s->showAchievementPopup(not_yet);
  EXPECT_EQ(s->members->size(), members);
  s->showAchievementPopup(first);
  s->showAchievementPopup(second);
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->achievement, first);
  ASSERT_EQ(AchievementPopup::Queue.size(), 1u);
  Ref<AchievementPopup> waiting = AchievementPopup::Queue[0];
  EXPECT_FALSE(waiting->exists) << "waits killed";
  // The waiting banner is already a member of the screen, only not existing, hence two more
  // members and not one.
  EXPECT_EQ(s->members->size(), members + 2);
  // 1 s in, 2.5 s at rest, 1 s out.
  for (int i = 0; i < 280 && AchievementPopup::ActivePopup->achievement == first; ++i) step();
  // The three phases last 4.5 s, or 270 steps, so the cap of 280 leaves ten to spare. The loop
  // reads ActivePopup before each step, which relies on the next banner taking over without a gap.
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->achievement, second) << "the first has ended";
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  EXPECT_EQ(s->members->size(), members + 1) << "the first is spliced out";

  // Gives the screen one showing and one waiting banner, so its end has to clear both kinds.
  s->showAchievementPopup(first);
  // These references keep the banners alive past the screen, so their destroyed state can be read
  // afterwards.
  Ref<AchievementPopup> queued = AchievementPopup::Queue.at(0);
  Ref<AchievementPopup> active = AchievementPopup::ActivePopup;
  openScreen();
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_TRUE(queued->get_destroyed());
  EXPECT_TRUE(active->get_destroyed());
}

TEST_F(VEXILStateTest, ClosingAnyDialogHandsTheHotKeysBackAndTheOptionsAlsoRefreshTheGamepad) {
  auto s = openScreen("ui/three");
  // The screen's own keys, which end in its module's.
  const HotKeys::Callback mine =
      HotKeys::Callback::bind(static_cast<VEXILState*>(s.get()), &VEXILState::onHotKey);
  // Bound callbacks compare equal when object and method are the same, so a freshly bound one can
  // stand for the screen's.
  EXPECT_EQ(hub->the_hotkeys->_callback, mine);
  EXPECT_EQ(hub->the_hotkeys->_mode, HotKeys::MODE_GENERIC);
  const HotKeys::Callback other = [](const std::string&, int32_t, int32_t) {};

  hub->the_hotkeys->setCallback(other);  // as a dialog's module does
  s->openSubState(make<kite::KtSubState>());
  step();
  s->closeSubState();
  // Checked before the next step: closing gives the keys back at once, not a frame later.
  EXPECT_EQ(hub->the_hotkeys->_callback, mine);
  step();

  auto [device, pad] = plug();
  // Cleared so that finding the plugged pad here again proves a refresh took place.
  s->gamepad = nullptr;
  hub->the_hotkeys->setCallback(other);
  s->openSubState(make<State_Options>());
  step();
  // The engine's close of the options replaces them with nothing: a reset of the sub-state.
  s->openSubState(nullptr);
  step();
  EXPECT_EQ(s->subState, nullptr);
  EXPECT_EQ(s->gamepad, pad) << "the options may have changed the controls";
  EXPECT_EQ(hub->the_hotkeys->_callback, mine);
}

class CountingSounds : public SoundManager {
 public:
  int kills = 0;
  // Counts the call without passing it on to the base class.
  void killLoopingSFX() override { ++kills; }
};

// A dialog's module, destroyed, drops the banners as a screen's does (a dialog closing while a
// banner shows clears it at once) but leaves the looping sounds to the screen.
TEST_F(VEXILStateTest, ADialogsModuleDropsTheBannersAndLeavesLoopSoundsToTheScreen) {
  auto sounds = make<CountingSounds>();
  Ref<SoundManager> oldSounds = SoundManager::GAME;
  // The manager is a global, so the old one is saved above and put back at the end for later
  // tests.
  SoundManager::GAME = sounds;
  auto s = openScreen();
  s->showAchievementPopup(make<Reached>());
  s->showAchievementPopup(make<Reached>());
  Ref<AchievementPopup> active = AchievementPopup::ActivePopup;
  auto dialog = make<GameDialog>();
  // The dialog is never opened; its module is made and destroyed by hand to show what destroying a
  // module does when its state is not a screen.
  auto module = make<VEXILStateModule>(dialog.get());
  module->destroy();
  EXPECT_EQ(sounds->kills, 0);
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  ASSERT_TRUE(active);
  EXPECT_TRUE(active->get_destroyed());
  s->destroy();
  // One kill in total, and it came from the screen, since the count was still 0 after the dialog's
  // module went.
  EXPECT_EQ(sounds->kills, 1);
  SoundManager::GAME = oldSounds;
}

TEST_F(VEXILStateTest, TheScreenHasAHintBucketAndAFingerCursorUntilItGoes) {
  auto s = openScreen();
  ASSERT_TRUE(s->hintBucket);
  EXPECT_EQ(s->hintBucket->state, static_cast<IVEXILState*>(s.get()));
  auto loc = s->hintBucket->getHintLoc(300, 60);
  EXPECT_EQ(loc->x, 300);
  ASSERT_TRUE(s->cursor);
  EXPECT_FALSE(s->cursor->visible) << "mouse mode hides it";
  // A scroll factor of 0 keeps the cursor fixed on the screen however the camera scrolls.
  EXPECT_EQ(s->cursor->scrollFactor->x, 0);
  EXPECT_EQ(s->cursor->get_width(), 20) << "the finger at 600 / 1200";
  EXPECT_EQ(kite::KtG::cameras->get_bgColor(), 0xFF000000u);
  // The screen drops its own reference when destroyed; this one keeps the bucket readable, to show
  // that its link back to the screen is cut.
  Ref<HintBucket> bucket = s->hintBucket;
  s->destroy();
  EXPECT_EQ(s->hintBucket, nullptr);
  EXPECT_EQ(bucket->state, nullptr);
  EXPECT_EQ(s->module, nullptr);
  // A repeated destroy meets members that are already null and has to get through without touching
  // them.
  s->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil

// Registers the field under its name, which is how the banner looks the flag up; a plain C++
// member could not be found that way.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::Reached, "test.vexil.Reached", vellum::core::Object) {
  c.field("achieved", &com::corvanta::vexil::Reached::achieved);
}
