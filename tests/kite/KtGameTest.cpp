/*
 * Drives a kite game frame by frame on a clock the tests control and checks the order, count and
 * timing of what the engine does. Recording subclasses of states, plugins, sounds and cameras
 * write short notes into one shared log, which a test usually clears and then compares whole, so a
 * missing, extra or misplaced call fails. The common path is start, then frame(0) to use up the
 * step the accumulator begins with, then the listeners, a cleared log and the frames under test.
 * KtG and the log pointer are global, so the fixture renews them around each test, and some tests
 * repeat that teardown and setup midway.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kite/GameFixture.h"
#include "kite/KtSubState.h"
#include "kite/effects/postprocess/PostProcess.h"
#include "kite/input/IKtInputManager.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "kite/system/KtSound.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "kite/system/ui/KtFocusLostScreen.h"
#include "vellum/core/Error.h"
#include "vellum/events/FocusEvent.h"

namespace kite::testing {
namespace {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using Log = std::vector<std::string>;

// Notes only its update. The reset and focus callbacks are empty, so calls to them leave no trace
// in a compared log.
class RecordingInput : public vellum::core::Object, public kite::input::IKtInputManager {
 public:
  void destroy() override {}
  void reset() override {}
  void update() override { LoggingState::note("input"); }
  void onFocus() override {}
  void onFocusLost() override {}
};

class RecordingPlugin : public KtBasic {
 public:
  void update(double) override { LoggingState::note("plugin.update"); }
  void draw() override { LoggingState::note("plugin.draw"); }
};

class RecordingSound : public kite::system::KtSound {
 public:
  void update(double) override { LoggingState::note("sound.update"); }
};

// The overrides replace the base methods without calling them, so this camera renders nothing. The
// notes name the phase rather than the method: fill marks the start of the camera's drawing and
// drawFX its end, which lets a log show that plugins and the state draw between the two.
class RecordingCamera : public KtCamera {
 public:
  void update(double) override { LoggingState::note("camera.update"); }
  void fill(uint32_t, bool, double, vellum::display::Graphics*) override {
    LoggingState::note("camera.lock");
  }
  void drawFX() override { LoggingState::note("camera.unlock"); }
  void onResize() override { LoggingState::note("camera.onResize"); }
};

// Points the static log of LoggingState at this test's own log. The log and the step counter are
// members of the fixture object, so a TearDown and SetUp in the middle of a test keep their
// contents, and the test has to clear them itself.
class KtGameTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LoggingState::log = &log;
  }
  void TearDown() override {
    // Cleared before the base fixture takes the game apart, so notes made during teardown do not
    // reach the log and no pointer to a finished test remains.
    LoggingState::log = nullptr;
    GameFixture::TearDown();
  }

  // Counts the steps of every following frame event.
  void countSteps() {
    // preUpdate fires once per step and not at all in a frame that only draws, so it counts steps
    // and not frames. The listener goes onto the current signals object, so the call has to be
    // repeated after a new SetUp.
    KtG::signals->preUpdate->add(Callable<void()>([this] { ++steps; }));
  }
  // Listens from the moment of the call. Tests call it before start to see the startup signals, or
  // after the preparing frames to leave those out.
  void logSignals() {
    auto& s = *KtG::signals;
    // The inner lambda keeps only the pointer. That works because the notes are string literals,
    // which live as long as the program; a temporary string here would dangle by the time the
    // signal fires.
    auto note = [](const char* what) {
      return Callable<void()>([what] { LoggingState::note(what); });
    };
    s.preGameReset->add(note("preGameReset"));
    s.postGameReset->add(note("postGameReset"));
    s.stateSwitched->add(note("stateSwitched"));
    s.gameStarted->add(note("gameStarted"));
    s.preUpdate->add(note("preUpdate"));
    s.postUpdate->add(note("postUpdate"));
    s.preDraw->add(note("preDraw"));
    s.postDraw->add(note("postDraw"));
    s.focusLost->add(note("focusLost"));
    s.focusGained->add(note("focusGained"));
    s.preStateCreate->add(Callable<void(Ref<KtState>)>([](Ref<KtState> st) {
      // The signal hands over the base type, so the name needs a cast. A state of another type is
      // logged as "?" instead of being dereferenced through null.
      auto* ls = dynamic_cast<LoggingState*>(st.get());
      LoggingState::note("preStateCreate " + (ls ? ls->name : std::string("?")));
    }));
    s.gameResized->add(Callable<void(int32_t, int32_t)>([](int32_t w, int32_t h) {
      LoggingState::note("gameResized " + std::to_string(w) + "x" + std::to_string(h));
    }));
  }
  Ref<LoggingState> current() { return vellum::core::cast<LoggingState>(game->_state); }

  Log log;
  int steps = 0;
};

// The listeners go on before start, so the whole startup sequence is compared. The first state is
// created before gameStarted, and the resize notices come last, when there is already a state to
// receive them. No frame has run yet, hence no update or draw notes.
TEST_F(KtGameTest, StartCreatesTheFirstStateBeforeAnyFrame) {
  logSignals();
  start(&LoggingState::staticClass());
  EXPECT_EQ(log,
            (Log{"preGameReset", "postGameReset", "stateSwitched", "preStateCreate state",
                 "state.create", "gameStarted", "state.onResize 800x600", "gameResized 800x600"}));
  ASSERT_NE(current(), nullptr);
  // Equal pointers mean that no switch is pending.
  EXPECT_EQ(game->_requestedState, game->_state);
  EXPECT_EQ(KtG::game, game);
  EXPECT_EQ(KtG::width, 800);
  EXPECT_EQ(KtG::height, 600);
  // Children in order: the camera below the input container, then the focus-lost screen.
  ASSERT_EQ(game->get_numChildren(), 3);
  EXPECT_EQ(game->getChildAt(0), KtG::camera->flashSprite);
  EXPECT_EQ(game->getChildAt(1), game->_inputContainer);
  EXPECT_EQ(game->getChildAt(2), game->_focusLostScreen);
  EXPECT_FALSE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(stage->get_frameRate(), 60);
  EXPECT_EQ(stage->get_scaleMode(), vellum::display::StageScaleMode::NO_SCALE);
}

TEST_F(KtGameTest, StartsOnceEvenWhenAddedToStageIsSentAgain) {
  start(&LoggingState::staticClass());
  log.clear();
  // Sends the event that a display object gets on joining the stage a second time. An empty log
  // shows that neither the reset nor the state creation ran again.
  game->dispatchEvent(make<vellum::events::Event>(vellum::events::Event::ADDED_TO_STAGE));
  EXPECT_TRUE(log.empty());
}

TEST_F(KtGameTest, AccumulatorRunsOneStepPerFrameAtSixtyAndSixty) {
  start(&LoggingState::staticClass());
  countSteps();
  struct Case {
    int64_t gapMs;
    int expectedSteps;
  };
  // The accumulator starts at one step, so the first frame steps at once; a late frame never
  // makes the game catch up.
  const Case cases[] = {{0, 1}, {16, 0}, {1, 1}, {2000, 1}, {2, 1}, {10, 0}, {33, 1}, {5, 1}};
  // A step is 16.67 ms and the cap 32.33 ms. Gap 16 leaves the accumulator at 16, too little for a
  // step; 1 more makes 17, so one step runs and 0.33 stays. Gap 2000 is cut to 32.33, which pays
  // for one step and leaves 15.67, so a gap of only 2 is enough for the next one. The cases depend
  // on each other and must keep their order.
  for (const auto& c : cases) {
    steps = 0;
    frame(c.gapMs);
    EXPECT_EQ(steps, c.expectedSteps) << "after a gap of " << c.gapMs << " ms";
  }
}

// The first frame empties the accumulator. The stall then fills it to the cap of 32.33 ms, one
// step takes 16.67 and 15.67 stays for the next frame.
TEST_F(KtGameTest, StallLeavesTheCapMinusOneStep) {
  start(&LoggingState::staticClass());
  frame(0);
  frame(2000);
  EXPECT_NEAR(game->_maxAccumulation, 2000.0 / 60 - 1, 1e-9);
  EXPECT_NEAR(game->_accumulator, 2000.0 / 60 - 1 - 1000.0 / 60, 1e-9);
}

TEST_F(KtGameTest, CapBoundsTheStepsOfAFrameForEachPairOfRates) {
  struct Case {
    int32_t update, draw;
    double stepMs, cap;
    int maxSteps;
  };
  // The cap is two draw frames less 1 ms, but never below one step. At 120/60 it is 32.33 ms,
  // which holds three steps of 8.33. At 60/10 it is 199 ms, room for eleven steps of 16.67. At
  // 30/60 the 32.33 would be less than the step of 33.33, so the step itself becomes the cap;
  // otherwise the game could never step.
  const Case cases[] = {{60, 60, 1000.0 / 60, 2000.0 / 60 - 1, 1},
                        {120, 60, 1000.0 / 120, 2000.0 / 60 - 1, 3},
                        {30, 60, 1000.0 / 30, 1000.0 / 30, 1},
                        {60, 30, 1000.0 / 60, 2000.0 / 30 - 1, 3},
                        {60, 10, 1000.0 / 60, 199, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.update) + "/" + std::to_string(c.draw));
    start(&LoggingState::staticClass(), true, c.update, c.draw);
    steps = 0;
    countSteps();
    EXPECT_NEAR(game->_stepMS, c.stepMs, 1e-9);
    EXPECT_NEAR(game->_maxAccumulation, c.cap, 1e-9);
    frame(0);  // the first frame's step empties the accumulator
    steps = 0;
    frame(10000);
    EXPECT_EQ(steps, c.maxSteps);
    // Each pair of rates needs a newly started game. The last SetUp leaves a fixture for the
    // TearDown that the test framework runs afterwards.
    TearDown();
    SetUp();
  }
}

TEST_F(KtGameTest, ElapsedFollowsTheTimeScale) {
  start(&LoggingState::staticClass());
  std::vector<double> seen;
  // Reads elapsed in postUpdate, while the value of the step just made is still in place. One
  // entry per step also lets the size of the list serve as a step count.
  KtG::signals->postUpdate->add(Callable<void()>([&] { seen.push_back(KtG::elapsed); }));
  KtG::timeScale = 0.5;
  frame(0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_DOUBLE_EQ(seen[0], 0.5 / 60);

  // Variable steps measure the frame, capped at maxElapsed times the scale.
  KtG::fixedTimestep = false;
  struct Case {
    double scale;
    int64_t gapMs;
    double expected;
  };
  // At scale 1 a gap of 500 ms is cut to 0.1 s and 50 ms passes as 0.05. At scale 2 the limit
  // doubles with the scale: 500 ms gives 0.2, while 30 ms stays under it and gives 0.06. Scale 0
  // still runs the step, with no time in it.
  const Case cases[] = {{1, 500, 0.1}, {1, 50, 0.05}, {2, 500, 0.2}, {2, 30, 0.06}, {0, 500, 0}};
  for (const auto& c : cases) {
    KtG::timeScale = c.scale;
    seen.clear();
    frame(c.gapMs);
    ASSERT_EQ(seen.size(), 1u) << "variable steps run once per frame";
    EXPECT_NEAR(seen[0], c.expected, 1e-12) << c.scale << " x " << c.gapMs << " ms";
  }
}

TEST_F(KtGameTest, ClockThatWrapsStillMeasuresTheGap) {
  // Five milliseconds below the largest signed 32-bit value, so the gap of 20 crosses the limit.
  // The difference of the two readings must still come out as 20, which is enough for one step.
  now = 0x7FFFFFFF - 5;
  start(&LoggingState::staticClass());
  frame(0);
  countSteps();
  frame(20);  // the 32-bit reading wraps to a negative number
  EXPECT_NEAR(game->_elapsedMS, 20, 1e-9);
  EXPECT_EQ(steps, 1);
}

// The expected list is the contract for the order inside a frame: inputs before sound, plugins and
// the state, cameras after the state so that they can follow what it moved, and drawing after the
// update. The listeners are added after start, which keeps startup notes out.
TEST_F(KtGameTest, UpdateAndDrawRunInTheEngineOrder) {
  start(&LoggingState::staticClass());
  KtG::inputs->add(make<RecordingInput>());
  KtG::plugins->add(make<RecordingPlugin>());
  KtG::sound->music = make<RecordingSound>();
  KtG::sound->music->set_active(true);  // as while it plays
  KtG::cameras->add(make<RecordingCamera>());
  logSignals();
  log.clear();
  frame(0);
  EXPECT_EQ(log, (Log{"preUpdate", "input", "sound.update", "plugin.update", "state.update",
                      "camera.update", "postUpdate", "preDraw", "camera.lock", "plugin.draw",
                      "state.draw", "camera.unlock", "postDraw"}));
  // A frame without a step still draws.
  log.clear();
  // The first frame left the accumulator empty and 1 ms is far from a step, so only the draw half
  // appears.
  frame(1);
  EXPECT_EQ(log, (Log{"preDraw", "camera.lock", "plugin.draw", "state.draw", "camera.unlock",
                      "postDraw"}));
}

// Asks for a switch from inside its own update, after noting that update.
class SwitchingState : public LoggingState {
 public:
  Ref<KtState> next;
  void update(double elapsed) override {
    LoggingState::update(elapsed);
    // The exchange empties next as it passes the state on, so the request is made once even if
    // this state is updated again.
    if (next) KtG::switchState(std::exchange(next, nullptr));
  }
};

TEST_F(KtGameTest, SwitchRequestedInAStepHappensAtTheStartOfTheNext) {
  start(&LoggingState::staticClass());
  // Swap in a state that asks for the switch from its own update.
  auto a = make<SwitchingState>();
  a->name = "A";
  KtG::switchState(a);
  // Uses the step that is ready from the start to carry out the switch to A. The listeners come
  // later, so this switch is not in the log.
  frame(0);
  auto b = make<LoggingState>();
  b->name = "B";
  a->next = b;
  logSignals();
  log.clear();
  // Each gap of 17 ms covers one step. In the first frame A asks for the switch, yet finishes its
  // step and is still drawn. The second frame destroys A and creates B before preUpdate, so B gets
  // the whole step.
  frame(17);
  frame(17);
  EXPECT_EQ(log, (Log{"preUpdate", "A.update", "postUpdate", "preDraw", "A.draw", "postDraw",
                      "stateSwitched", "A.destroy", "preStateCreate B", "B.create", "preUpdate",
                      "B.update", "postUpdate", "preDraw", "B.draw", "postDraw"}));
  EXPECT_EQ(game->_state, b);
}

TEST_F(KtGameTest, StateSwitchedListenerSeesTheOldStateStillCurrent) {
  start(&LoggingState::staticClass());
  // Holding a reference keeps the old state alive after the switch, so its exists flag can be read
  // both in the listener and at the end.
  auto old = game->_state;
  Ref<KtState> seen;
  bool oldExisted = false;
  KtG::signals->stateSwitched->add(Callable<void()>([&] {
    seen = KtG::get_state();
    oldExisted = old->exists;
  }));
  KtG::switchState(make<LoggingState>());
  frame(0);
  EXPECT_EQ(seen, old);
  EXPECT_TRUE(oldExisted);
  EXPECT_FALSE(old->exists);
}

// Its switchTo answers false, which vetoes a request to leave it. The state being left decides, so
// getting into this one still works.
class RefusingState : public LoggingState {
 public:
  bool switchTo(const Ref<KtState>&) override { return false; }
};

TEST_F(KtGameTest, RefusedOrRepeatedSwitchRequests) {
  start(&LoggingState::staticClass());
  auto refusing = make<RefusingState>();
  KtG::switchState(refusing);
  frame(0);
  ASSERT_EQ(game->_state, refusing);
  KtG::switchState(make<LoggingState>());
  EXPECT_EQ(game->_requestedState, refusing) << "a refused switch records nothing";

  // The refusing state cannot be left by a switch, so the second half begins with a new game.
  TearDown();
  SetUp();
  start(&LoggingState::staticClass());
  auto first = make<LoggingState>();
  first->name = "first";
  auto second = make<LoggingState>();
  // Both requests are accepted by the running state before a step handles them. The second
  // overwrites the first, which therefore never gets its create call.
  KtG::switchState(first);
  KtG::switchState(second);
  log.clear();
  frame(0);
  EXPECT_EQ(game->_state, second) << "the later accepted request wins";
  EXPECT_EQ(std::count(log.begin(), log.end(), "first.create"), 0) << "the first is never made";
}

TEST_F(KtGameTest, ResetRequestRestartsTheInitialStateInTheNextStep) {
  start(&LoggingState::staticClass());
  frame(0);
  auto before = game->_state;
  KtG::autoPause = false;
  KtG::timeScale = 3;
  logSignals();
  log.clear();
  // Only records the wish; the work waits for the next step. There the old state is replaced and
  // the settings changed above return to their defaults before preUpdate. The world bounds are the
  // 800 by 600 game with a margin of 10 on each side.
  KtG::resetGame();
  frame(17);
  EXPECT_EQ(log, (Log{"preGameReset", "postGameReset", "stateSwitched", "state.destroy",
                      "preStateCreate state", "state.create", "gameStarted", "preUpdate",
                      "state.update", "postUpdate", "preDraw", "state.draw", "postDraw"}));
  EXPECT_NE(game->_state, before);
  EXPECT_TRUE(KtG::autoPause);
  EXPECT_EQ(KtG::timeScale, 1);
  EXPECT_FALSE(game->_resetGame);
  EXPECT_EQ(KtG::worldBounds->toString(), "(x: -10 | y: -10 | w: 820 | h: 620)");
  EXPECT_EQ(KtG::worldDivisions, 6);
}

TEST_F(KtGameTest, InactiveStateStopsEveryUpdateButIsStillDrawn) {
  start(&LoggingState::staticClass());
  frame(0);
  // The reference outlasts the checks, so the flags can be changed on the same object that the
  // game goes on holding.
  auto state = current();
  state->active = false;
  KtG::switchState(make<LoggingState>());
  logSignals();
  log.clear();
  frame(17);
  EXPECT_EQ(log, (Log{"preDraw", "state.draw", "postDraw"}));
  EXPECT_EQ(game->_state, state) << "the pending switch waits too";
  // Without a visible state even preDraw and postDraw stay silent, so the log is empty and not
  // just short of the state's own note.
  state->visible = false;
  log.clear();
  frame(17);
  EXPECT_TRUE(log.empty());
}

TEST_F(KtGameTest, FocusWithAutoPauseStopsTheGameAndShowsTheScreen) {
  start(&LoggingState::staticClass());
  frame(0);
  logSignals();
  log.clear();
  dispatchStage(vellum::events::FocusEvent::FOCUS_OUT);
  EXPECT_EQ(log, (Log{"focusLost", "state.onFocusLost"}));
  EXPECT_TRUE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(stage->get_frameRate(), 10);
  log.clear();
  // Long enough for several steps, so an empty log comes from the pause and not from a lack of
  // time.
  frame(100);
  EXPECT_TRUE(log.empty()) << "no step and no draw while paused";

  dispatchStage(vellum::events::FocusEvent::FOCUS_IN);
  EXPECT_EQ(log, (Log{"focusGained", "state.onFocus"}));
  EXPECT_FALSE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(stage->get_frameRate(), 60);
  log.clear();
  frame(17);
  EXPECT_EQ(log.front(), "preUpdate");
}

TEST_F(KtGameTest, FocusWithoutAutoPauseOnlyTellsTheSignalsAndTheState) {
  start(&LoggingState::staticClass());
  frame(0);
  KtG::autoPause = false;
  auto keyboard = KtG::keys;
  // Pressed after the frame, so the key still counts as just pressed when focus goes. If the focus
  // loss reset the inputs, the mark would be gone. The check has to come before the next frame,
  // whose input update would age it.
  keyboard->updateKeyStates(65, true);
  logSignals();
  log.clear();
  dispatchStage(vellum::events::FocusEvent::FOCUS_OUT);
  EXPECT_EQ(log, (Log{"focusLost", "state.onFocusLost"}));
  EXPECT_FALSE(game->_focusLostScreen->get_visible());
  EXPECT_EQ(stage->get_frameRate(), 60);
  EXPECT_TRUE(keyboard->justPressed->check(65)) << "the inputs were not told";
  log.clear();
  frame(17);
  EXPECT_EQ(log.front(), "preUpdate") << "the game keeps running";
  dispatchStage(vellum::events::FocusEvent::FOCUS_IN);
  EXPECT_EQ(log.back(), "state.onFocus");
}

TEST_F(KtGameTest, PausedReplayControlsHoldFramesUnlessAStepOrSwitchIsPending) {
  start(&LoggingState::staticClass());
  frame(0);
  countSteps();
  int draws = 0;
  KtG::signals->postDraw->add(Callable<void()>([&] { ++draws; }));
  KtG::vcr->paused = true;
  frame(17);
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(draws, 0);
  // Lets a single frame through and is cleared by it, so the replay controls hold the game again
  // afterwards.
  KtG::vcr->stepRequested = true;
  frame(17);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(draws, 1);
  EXPECT_FALSE(KtG::vcr->stepRequested);
  auto next = make<LoggingState>();
  KtG::switchState(next);
  frame(17);
  EXPECT_EQ(game->_state, next) << "a pending switch is never held back";
}

TEST_F(KtGameTest, RecordingAndReplayRequestsStartAtTheNextStep) {
  start(&LoggingState::staticClass());
  frame(0);
  game->_recordingRequested = true;
  frame(17);
  EXPECT_TRUE(game->recording);
  // A recording stores the seed it began with, since a replay can only repeat the run from the
  // same random numbers.
  EXPECT_EQ(game->_replay->seed, kite::math::KtRandom::getRecordingSeed());
  EXPECT_EQ(game->_replay->frame, 1) << "the step was recorded";
  frame(17);
  EXPECT_EQ(game->_replay->frame, 2);

  // Recording is ended by hand so that the replay does not start while a recording is still going
  // on.
  game->recording = false;
  game->_replayRequested = true;
  int callbacks = 0;
  KtG::vcr->replayCallback = [&] { ++callbacks; };
  KtG::keys->enabled = false;
  frame(17);  // nothing was recorded with input: the replay finishes at once
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(callbacks, 1);
  // The callback is dropped once it has run, so a later replay cannot call it by mistake.
  EXPECT_FALSE(KtG::vcr->replayCallback);
  EXPECT_TRUE(KtG::keys->enabled) << "stopping a replay enables the inputs again";
}

TEST_F(KtGameTest, ReplayTimeoutCallsTheCallbackOnce) {
  start(&LoggingState::staticClass());
  frame(0);
  game->_replay->create(7);
  auto late = make<kite::system::replay::FrameRecord>();
  // No frame in this test gets near 1000, so the replay cannot finish by itself and only the
  // timeout can end it.
  late->frame = 1000;
  game->_replay->addRecord(late);  // keeps the replay going
  game->_replayRequested = true;
  int callbacks = 0;
  // One step of about 17 ms stays under 30 and the second passes it, so the callback runs in the
  // second frame. The third frame shows that it does not run again.
  KtG::vcr->timeout = 30;
  KtG::vcr->replayCallback = [&] { ++callbacks; };
  frame(17);
  EXPECT_TRUE(game->replaying);
  EXPECT_EQ(KtG::random->get_initialSeed(), 7);
  frame(17);
  EXPECT_EQ(callbacks, 1);
  frame(17);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(KtGameTest, ResizeReachesScaleModeStateSignalCamerasAndScreenInOrder) {
  start(&LoggingState::staticClass());
  KtG::cameras->add(make<RecordingCamera>());
  logSignals();
  log.clear();
  stage->setStageSize(1280, 1024);
  dispatchStage(vellum::events::Event::RESIZE);
  EXPECT_EQ(log, (Log{"state.onResize 1280x1024", "gameResized 1280x1024", "camera.onResize"}));
  // 800 by 600 fits into 1280 by 1024 at a scale of 1.6, which makes the picture 960 high. The 64
  // left over are split above and below, 32 each. The state and the signal get the stage size, not
  // the scaled one.
  EXPECT_EQ(KtG::scaleMode->offset->y, 32);
  EXPECT_EQ(game->get_y(), 32) << "the scale mode placed the game";
}

TEST_F(KtGameTest, ZeroRatesRaiseTheErrorInsteadOfFreezing) {
  start(&LoggingState::staticClass());
  double step = game->_stepMS, cap = game->_maxAccumulation;
  EXPECT_THROW(KtG::set_updateFramerate(0), vellum::core::Error);
  EXPECT_THROW(KtG::set_drawFramerate(0), vellum::core::Error);
  // The setters must refuse before storing anything. A zero rate would make the step length
  // infinite, and a half-applied change would leave the step and the cap out of tune with each
  // other.
  EXPECT_EQ(game->_stepMS, step);
  EXPECT_EQ(game->_maxAccumulation, cap);
  TearDown();
  SetUp();
  EXPECT_THROW(start(&LoggingState::staticClass(), true, 0, 60), vellum::core::Error);
}

TEST_F(KtGameTest, WithoutShaderSupportNoPostProcessPassIsChained) {
  start(&LoggingState::staticClass());
  auto pass = make<kite::effects::postprocess::PostProcess>();
  // The pass comes back to the caller as usual, although it is not stored and its layer has no
  // parent, so calling code needs no separate path for targets without shaders.
  EXPECT_EQ(KtG::addPostProcess(pass), pass);
  EXPECT_TRUE(game->postProcesses.empty());
  EXPECT_EQ(game->postProcessLayer->get_parent(), nullptr);
  KtG::removePostProcess(pass);  // not there: nothing happens
  EXPECT_TRUE(game->postProcesses.empty());
}

TEST_F(KtGameTest, ZeroSizeTakesTheStageSize) {
  // Has to come before start, which takes the size of the game and of its default camera from the
  // stage.
  stage->setStageSize(640, 480);
  start(&LoggingState::staticClass());
  EXPECT_EQ(KtG::width, 640);
  EXPECT_EQ(KtG::height, 480);
  EXPECT_EQ(KtG::camera->width, 640);
}

}  // namespace
}  // namespace kite::testing
