#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "kite/ui/KtButton.h"
#include "kite/ui/KtButtonEvent.h"
#include "loom/ui/Mouse.h"
#include "vellum/core/Error.h"
#include "vellum/core/Random.h"

namespace kite::system::frontEnds {
namespace {

using kite::input::keyboard::KtKey;
using kite::testing::LoggingState;
using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using Log = std::vector<std::string>;

class RefusingState : public LoggingState {
 public:
  bool switchTo(const Ref<KtState>&) override { return false; }
};

class VCRFrontEndTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    vcr = KtG::vcr;
  }
  void TearDown() override {
    vcr = nullptr;
    GameFixture::TearDown();
  }
  // Runs `count` steps, one frame each.
  void steps(int count) {
    for (int i = 0; i < count; ++i) frame(17);
  }
  // Notes, after every step's update, the edges the game saw: "A+" a key A press, "A-" its
  // release, "M+" and "M-" the left button's.
  void watchEdges(Log& seen) {
    KtG::signals->postUpdate->add(Callable<void()>([&seen, this] {
      ++stepNumber;
      auto s = std::to_string(stepNumber);
      if (KtG::keys->checkStatus(KtKey::A, kite::input::KtInputState::JUST_PRESSED)) seen.push_back(s + " A+");
      if (KtG::keys->checkStatus(KtKey::A, kite::input::KtInputState::JUST_RELEASED)) seen.push_back(s + " A-");
      if (KtG::mouse->get_justPressed()) seen.push_back(s + " M+");
      if (KtG::mouse->get_justReleased()) seen.push_back(s + " M-");
    }));
  }

  Ref<VCRFrontEnd> vcr;
  int stepNumber = 0;
};

TEST_F(VCRFrontEndTest, LoadReplayStoresItsSettingsAndRequestsTheReplay) {
  struct Case {
    double seconds;
    double timeout;
  };
  const Case cases[] = {{2.5, 2500}, {0, 0}, {1.0009, 1000}, {0.0005, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    int calls = 0;
    vcr->loadReplay("4\n2k65:2m\n", nullptr, {KtKey::ESCAPE}, c.seconds, [&] { ++calls; });
    EXPECT_EQ(vcr->timeout, c.timeout);
    EXPECT_EQ(vcr->cancelKeys, std::vector<int32_t>{KtKey::ESCAPE});
    ASSERT_TRUE(vcr->replayCallback);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(game->_replayRequested);
    EXPECT_TRUE(game->_resetGame) << "without a state the whole game restarts";
    EXPECT_FALSE(KtG::keys->enabled);
    EXPECT_FALSE(KtG::mouse->enabled);
    EXPECT_EQ(game->_replay->seed, 4);
    EXPECT_FALSE(game->replaying) << "taken at the next step";
    frame(17);
    EXPECT_TRUE(game->replaying);
    EXPECT_EQ(KtG::random->get_initialSeed(), 4);
    vcr->stopReplay();
  }
}

TEST_F(VCRFrontEndTest, ARefusedTextResetsAndRequestsNothing) {
  auto before = game->_state;
  std::string text = "1\n2k" + std::string(kite::system::replay::KtReplay::MAX_LINE_BYTES, '0');
  EXPECT_THROW(vcr->loadReplay(text, nullptr, {}, 3, nullptr, "drive/replay.fgr"),
               vellum::core::Error);
  EXPECT_FALSE(game->_replayRequested);
  EXPECT_FALSE(game->_resetGame);
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_EQ(vcr->timeout, 0);
  frame(17);
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(game->_state, before);
}

TEST_F(VCRFrontEndTest, AReplayWithoutALimitRunsItsRecordsThenStopsAndCallsBackOnce) {
  int calls = 0;
  bool replayingInCallback = true;
  vcr->loadReplay("4\n3k65:2m\n", make<LoggingState>(), {}, 0, [&] {
    ++calls;
    replayingInCallback = game->replaying;
  });
  steps(5);  // steps 0 to 3 use the one record, step 4 lets its key go
  EXPECT_TRUE(game->replaying);
  steps(1);
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(replayingInCallback) << "the replay stops before its callback runs";
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_TRUE(KtG::mouse->enabled);
  steps(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(VCRFrontEndTest, TimeOutAndCancelRunTheCallbackOnceAndTheReplayRunsOn) {
  for (bool byCancel : {false, true}) {
    SCOPED_TRACE(byCancel ? "cancel" : "time-out");
    int calls = 0;
    // 0.05 s is three steps of 1000/60 ms.
    vcr->loadReplay("4\n10k65:2m\n", make<LoggingState>(), {}, byCancel ? 0 : 0.05,
                    [&] { ++calls; });
    steps(2);
    if (byCancel) vcr->cancelReplay();
    steps(byCancel ? 0 : 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(vcr->replayCallback);
    EXPECT_TRUE(game->replaying) << "the callback decides; this one does not stop the replay";
    steps(12);
    EXPECT_FALSE(game->replaying) << "the records ran out";
    EXPECT_EQ(calls, 1);
  }
  // A cancellation without a callback stops the replay.
  vcr->loadReplay("4\n10k65:2m\n", make<LoggingState>());
  steps(2);
  vcr->cancelReplay();
  EXPECT_FALSE(game->replaying);
  EXPECT_TRUE(KtG::keys->enabled);
}

TEST_F(VCRFrontEndTest, StopReplayKeepsTheSettings) {
  int calls = 0;
  vcr->loadReplay("4\n10k65:2m\n", make<LoggingState>(), {KtKey::ESCAPE}, 2.5, [&] { ++calls; });
  steps(2);
  vcr->stopReplay();
  EXPECT_FALSE(game->replaying);
  EXPECT_TRUE(KtG::keys->enabled);
  EXPECT_TRUE(KtG::mouse->enabled);
  EXPECT_EQ(vcr->cancelKeys, std::vector<int32_t>{KtKey::ESCAPE});
  EXPECT_NEAR(vcr->timeout, 2500 - 2 * 1000.0 / 60, 1e-9);
  EXPECT_TRUE(vcr->replayCallback);
  EXPECT_EQ(calls, 0);
  // The keyboard takes real input again.
  key("keyDown", KtKey::A, 'a');
  frame(17);
  EXPECT_TRUE(KtG::keys->checkStatus(KtKey::A, kite::input::KtInputState::PRESSED));
  vcr->destroy();
  EXPECT_TRUE(vcr->cancelKeys.empty());
}

TEST_F(VCRFrontEndTest, ALoadedStateThatIsRefusedStillStartsTheReplay) {
  auto refusing = make<RefusingState>();
  KtG::switchState(refusing);
  frame(17);
  ASSERT_EQ(game->_state, refusing);
  vcr->loadReplay("4\n10k65:2m\n", make<LoggingState>());
  EXPECT_FALSE(game->_resetGame);
  frame(17);
  EXPECT_EQ(game->_state, refusing);
  EXPECT_TRUE(game->replaying);
}

TEST_F(VCRFrontEndTest, ReloadAndRestartResetTheirDefaultsAndNeedRecords) {
  struct Case {
    const char* what;
    Callable<void()> call;
    bool wholeGame;
  };
  const Case cases[] = {
      {"reloadReplay()", [this] { vcr->reloadReplay(); }, true},
      {"reloadReplay(false)", [this] { vcr->reloadReplay(false); }, false},
      {"restartReplay()", [this] { vcr->restartReplay(); }, false},
      {"restartReplay(true)", [this] { vcr->restartReplay(true); }, true},
  };
  for (const auto& c : cases) {
    for (const char* text : {"4\n10k65:2m\n", "4\n"}) {
      SCOPED_TRACE(std::string(c.what) + " with " + text);
      game->_replay->load(text);
      vcr->timeout = 700;
      KtG::keys->enabled = true;
      auto before = game->_state;
      c.call();
      EXPECT_EQ(game->_resetGame, c.wholeGame);
      EXPECT_EQ(game->_requestedState != before, !c.wholeGame) << "a new instance of the state";
      EXPECT_EQ(game->_replayRequested, std::string(text).size() > 3);
      EXPECT_EQ(vcr->timeout, 700);
      EXPECT_TRUE(KtG::keys->enabled);
      frame(17);
      vcr->stopReplay();
      game->_replayRequested = false;
    }
  }
}

TEST_F(VCRFrontEndTest, StartRecordingSeedsFromTheGameOrTheScreen) {
  KtG::random->set_initialSeed(1234);
  vcr->startRecording();
  EXPECT_TRUE(game->_resetGame);
  EXPECT_EQ(kite::math::KtRandom::getRecordingSeed(), 1234);
  frame(17);
  EXPECT_TRUE(game->recording);
  EXPECT_EQ(game->_replay->seed, 1234);
  EXPECT_EQ(KtG::random->get_initialSeed(), 1234)
      << "the recording runs from the seed it is saved with, reset or not";
  EXPECT_TRUE(KtG::keys->enabled);

  key("keyDown", KtKey::A, 'a');
  frame(17);
  EXPECT_EQ(game->_replay->frameCount, 1);
  // Again while recording: a new, empty recording from the current screen's seed.
  auto before = game->_state;
  vcr->startRecording(false);
  EXPECT_FALSE(game->_resetGame);
  EXPECT_NE(game->_requestedState, before);
  key("keyUp", KtKey::A, 'a');
  frame(17);
  EXPECT_TRUE(game->recording);
  EXPECT_EQ(game->_replay->frameCount, 0);
  EXPECT_EQ(game->_replay->frame, 1);
  EXPECT_EQ(vcr->stopRecording(true), std::nullopt) << "no step had input";
  EXPECT_FALSE(game->recording);
}

TEST_F(VCRFrontEndTest, TwoPausesAndOneResumeLeaveTheGameRunning) {
  KtG::mouse->useSystemCursor = false;
  loom::ui::Mouse::hide();
  vcr->pause();
  EXPECT_TRUE(vcr->paused);
  EXPECT_TRUE(loom::ui::Mouse::get_visible()) << "the system cursor shows while paused";
  vcr->pause();
  vcr->resume();
  EXPECT_FALSE(vcr->paused);
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  vcr->resume();
  EXPECT_FALSE(loom::ui::Mouse::get_visible());
  // With the system cursor in use it is left alone.
  KtG::mouse->useSystemCursor = true;
  loom::ui::Mouse::show();
  vcr->pause();
  vcr->resume();
  EXPECT_TRUE(loom::ui::Mouse::get_visible());
}

// A UI button clicks on the stage's release once it saw the press over it. The replay sends the
// recorded press and release to the stage before their steps, as the window did, and notes
// where the press went down, so the button clicks at the same step as live, also when it
// refuses a press that moved.
TEST_F(VCRFrontEndTest, ARecordedClickOnAButtonClicksItAtTheSameStep) {
  Log live, replayed;
  auto addButton = [this](Log& seen) {
    auto button = make<kite::ui::KtButton>(100, 60, "OK");
    button->maxInputMovement = 4;
    button->onUp->callback =
        Callable<void()>([this, &seen] { seen.push_back(std::to_string(stepNumber) + " click"); });
    KtG::get_state()->add(button);
  };
  auto press = [this] { frame(17); };
  vcr->startRecording(false);
  frame(17);
  addButton(live);
  watchEdges(live);
  steps(2);
  clickAtWith(130, 70, press);  // a press and a release, each in a step of its own
  steps(2);
  clickAtWith(300, 300, press);  // off the button: no click
  steps(2);
  auto text = vcr->stopRecording();
  ASSERT_TRUE(text.has_value());
  ASSERT_EQ(std::count(live.begin(), live.end(), "4 click"), 1) << ::testing::PrintToString(live);

  KtG::signals->postUpdate->removeAll();
  stepNumber = 0;
  vcr->loadReplay(*text, make<LoggingState>());
  frame(17);
  ASSERT_TRUE(game->replaying);
  addButton(replayed);
  watchEdges(replayed);
  for (int i = 0; i < 30 && game->replaying; ++i) frame(17);
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(replayed, live) << *text;
}

// A recording made from live input replays its presses, releases and clicks at the same steps,
// and the general random fraction draws the same values in both.
TEST_F(VCRFrontEndTest, ARecordingReplaysItsEdgesAndDrawsAsLive) {
  Log live, replayed;
  std::vector<double> liveDraws, replayedDraws;
  auto drawEachStep = [](std::vector<double>& draws) {
    KtG::signals->postUpdate->add(
        Callable<void()>([&draws] { draws.push_back(vellum::core::Random::fraction()); }));
  };
  vcr->startRecording(false);
  frame(17);
  ASSERT_TRUE(game->recording);
  watchEdges(live);
  drawEachStep(liveDraws);
  frame(17);
  key("keyDown", KtKey::A, 'a');
  frame(17);
  frame(17);
  key("keyUp", KtKey::A, 'a');
  frame(17);
  clickAtWith(120, 80, [] {});
  frame(17);
  frame(17);
  key("keyDown", KtKey::A, 'a');
  frame(17);
  key("keyUp", KtKey::A, 'a');
  frame(17);
  auto text = vcr->stopRecording();
  ASSERT_TRUE(text.has_value());

  // The signals are kept across the restart of the screen; drop the live watchers.
  KtG::signals->postUpdate->removeAll();
  stepNumber = 0;
  int ended = 0;
  vcr->loadReplay(*text, make<LoggingState>(), {KtKey::ESCAPE}, 0, [&] { ++ended; });
  frame(17);
  ASSERT_TRUE(game->replaying);
  watchEdges(replayed);
  drawEachStep(replayedDraws);
  // The debugger's toggle keys never cancel; the real keys are off during the replay.
  key("keyDown", 192);
  key("keyDown", 220);
  key("keyUp", 192);
  key("keyUp", 220);
  for (int i = 0; i < 10 && game->replaying; ++i) frame(17);
  EXPECT_FALSE(game->replaying);
  EXPECT_EQ(ended, 1);
  // The replay runs one step past its last record to see that it is finished.
  ASSERT_GE(replayed.size(), 1u);
  EXPECT_EQ(replayed, live) << *text;
  // After the replay the run goes on live from the same stream, as the recorded run went on.
  steps(3);
  ASSERT_GT(replayedDraws.size(), liveDraws.size());
  replayedDraws.resize(liveDraws.size());
  EXPECT_EQ(replayedDraws, liveDraws);
}

}  // namespace
}  // namespace kite::system::frontEnds
