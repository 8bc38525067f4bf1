/*
 * Reads the hub's static members without a game: the values they start with, the front ends that
 * exist from the outset, and a signal that gains a listener, is dispatched and is emptied again.
 * The tests share these statics with the whole binary, so a value or listener left behind
 * elsewhere can break the checks here.
 */
#include <gtest/gtest.h>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtVersion.h"
#include "kite/system/frontEnds/BitmapLogFrontEnd.h"
#include "kite/system/frontEnds/ConsoleFrontEnd.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/WatchFrontEnd.h"

using kite::KtG;

// Every test puts back what it changes, so these are the values of the static
// initialisation.
TEST(KtG, StaticsAtStart) {
  EXPECT_EQ(KtG::camera, nullptr);
  EXPECT_EQ(KtG::width, 0);
  EXPECT_EQ(KtG::height, 0);
  EXPECT_EQ(KtG::timeScale, 1.0);
  EXPECT_EQ(KtG::elapsed, 0);
  EXPECT_FALSE(KtG::renderBlit);
  EXPECT_FALSE(KtG::renderTile);
  EXPECT_FALSE(kite::KtObject::defaultPixelPerfectPosition);
  ASSERT_NE(KtG::worldBounds, nullptr);
  // An empty rectangle rather than null, so it can be set in place.
  EXPECT_EQ(KtG::worldBounds->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
  ASSERT_NE(KtG::VERSION, nullptr);
  EXPECT_EQ(KtG::VERSION->major, 4);
  EXPECT_EQ(KtG::VERSION->minor, 1);
  EXPECT_EQ(KtG::VERSION->patch, 0);
  ASSERT_NE(kite::KtCamera::defaultCameras, nullptr);
  EXPECT_TRUE(kite::KtCamera::defaultCameras->empty());
}

// These six exist before any game, unlike plugins, vcr and sound, which are null until a KtGame is
// constructed.
TEST(KtG, FrontEndsAtStart) {
  ASSERT_NE(KtG::console, nullptr);
  ASSERT_NE(KtG::log, nullptr);
  ASSERT_NE(KtG::bitmapLog, nullptr);
  ASSERT_NE(KtG::watch, nullptr);
  ASSERT_NE(KtG::debugger, nullptr);
  ASSERT_NE(KtG::signals, nullptr);
  EXPECT_TRUE(KtG::console->autoPause);
  EXPECT_FALSE(KtG::log->redirectTraces);
  EXPECT_EQ(KtG::debugger->precision, 3);
  EXPECT_EQ(KtG::debugger->toggleKeys, (std::vector<int32_t>{192, 220}));
  EXPECT_FALSE(KtG::debugger->drawDebug);
  EXPECT_FALSE(KtG::debugger->visible);

  const auto& s = *KtG::signals;
  // One list needs one pointer type; gameResized passes two integers and so is checked apart
  // below.
  for (auto* sig : {s.stateSwitched.get(), s.preGameReset.get(), s.postGameReset.get(),
                    s.gameStarted.get(), s.preUpdate.get(), s.postUpdate.get(), s.preDraw.get(),
                    s.postDraw.get(), s.focusGained.get(), s.focusLost.get()}) {
    ASSERT_NE(sig, nullptr);
    EXPECT_TRUE(sig->handlers->empty());
  }
  ASSERT_NE(s.preStateCreate, nullptr);
  ASSERT_NE(s.gameResized, nullptr);
  EXPECT_NE(s.preUpdate, s.postUpdate);  // twelve distinct signals
}

TEST(KtG, SignalsCarryTheirArguments) {
  int w = 0, h = 0;
  vellum::core::Callable<void(int32_t, int32_t)> listener([&](int32_t a, int32_t b) {
    w = a;
    h = b;
  });
  KtG::signals->gameResized->add(listener);
  KtG::signals->gameResized->dispatch(800, 600);
  // The listener writes to the locals w and h while the signal outlives the test, so it has to go
  // before they do. Removal is given the same Callable that was added, hence the named object.
  KtG::signals->gameResized->remove(listener);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(KtG::signals->gameResized->handlers->empty());
}
