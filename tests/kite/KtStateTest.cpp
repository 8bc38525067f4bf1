/*
 * Drives a parent state and its sub-states frame by frame and compares the order of their create,
 * update, draw, close and destroy calls with an expected list. The helper classes all write into
 * one string log through LoggingState. A step empties that log and then runs one frame, so an
 * expectation sees that frame's entries alone. Open and close requests made between steps take
 * effect inside the next frame, which is why most tests alternate requests and steps. The last two
 * tests check background colours instead.
 */
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/KtSubState.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vellum/display/BitmapData.h"

namespace kite::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Log = std::vector<std::string>;

// Logs into the same log as LoggingState, under its own name.
class LoggingSubState : public KtSubState {
 public:
  std::string name = "sub";
  Ref<KtSubState> openFromUpdate;
  void create() override { LoggingState::note(name + ".create"); }
  void update(double elapsed) override {
    LoggingState::note(name + ".update");
    KtSubState::update(elapsed);
  }
  void draw() override {
    // Noted before the base call, which goes on to draw a nested sub-state, so the log reads from
    // bottom to top.
    LoggingState::note(name + ".draw");
    KtSubState::draw();
  }
  void destroy() override {
    LoggingState::note(name + ".destroy");
    KtSubState::destroy();
  }
};

// Its entries show whether the parent's members ran, separately from the parent's own update and
// draw entries.
class LoggingMember : public KtBasic {
 public:
  void update(double) override { LoggingState::note("member.update"); }
  void draw() override { LoggingState::note("member.draw"); }
};

class ParentState : public LoggingState {
 public:
  Ref<KtSubState> openFromUpdate;
  void update(double elapsed) override {
    LoggingState::update(elapsed);
    // The exchange empties the field before opening, so the request is made once and not again on
    // later updates.
    if (openFromUpdate) openSubState(std::exchange(openFromUpdate, nullptr));
  }
};

class KtStateTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Set before start() so that notes from the first state already have a log to go to.
    LoggingState::log = &log;
    start(&LoggingState::staticClass());
    parent = make<ParentState>();
    parent->name = "parent";
    KtG::switchState(parent);
    // One frame lets the requested switch happen; its entries are then cleared so each test begins
    // with an empty log.
    frame(0);
    log.clear();
  }
  void TearDown() override {
    // The pointer is static and would outlive the fixture's log.
    LoggingState::log = nullptr;
    GameFixture::TearDown();
  }
  Ref<LoggingSubState> sub(const std::string& name, uint32_t color = 0) {
    auto s = make<LoggingSubState>(color);
    s->name = name;
    // The name is copied because the parameter is a reference and the callback runs long after
    // this returns.
    s->closeCallback = [this, name] { LoggingState::note(name + ".closed"); };
    return s;
  }
  void step() {
    log.clear();
    frame(17);
  }
  // The update part of the frame's log (drawing stripped).
  Log updates() const {
    Log out;
    for (const auto& s : log)
      if (s.find(".draw") == std::string::npos) out.push_back(s);
    return out;
  }

  Log log;
  Ref<ParentState> parent;
};

TEST_F(KtStateTest, OpeningFromTheParentsUpdateCreatesAtOnceAndUpdatesFromTheNextStep) {
  auto a = sub("a");
  parent->openFromUpdate = a;
  step();
  // The request comes from inside the parent's update, so it is served in the same frame, but a
  // has no update of its own yet.
  EXPECT_EQ(updates(), (Log{"parent.update", "a.create"}));
  EXPECT_EQ(parent->subState, a);
  EXPECT_EQ(a->get_parentState(), parent);
  step();
  EXPECT_EQ(updates(), (Log{"a.update"})) << "a covered parent stops updating";
  EXPECT_EQ(log, (Log{"a.update", "parent.draw", "a.draw"})) << "and keeps drawing below";
}

TEST_F(KtStateTest, RequestsFromOutsideWaitForTheNextTryUpdate) {
  auto a = sub("a");
  parent->openSubState(a);
  // The request is only stored here; the parent has no sub-state until the frame runs.
  EXPECT_EQ(parent->subState, nullptr);
  step();
  EXPECT_EQ(updates(), (Log{"parent.update", "a.create"}));
  a->close();
  // Closing is deferred in the same way, so a stays current until the next step.
  EXPECT_EQ(parent->subState, a);
  step();
  // The parent is still not updated in the step in which its sub-state closes.
  EXPECT_EQ(updates(), (Log{"a.closed", "a.destroy"}));
  EXPECT_EQ(parent->subState, nullptr);
  step();
  EXPECT_EQ(updates(), (Log{"parent.update"}));
}

TEST_F(KtStateTest, SlotTableOfRequests) {
  // Two opens in one step: only the second is made.
  auto a = sub("a"), b = sub("b");
  parent->openSubState(a);
  // Replaces the pending request for a, which is therefore never created.
  parent->openSubState(b);
  step();
  EXPECT_EQ(updates(), (Log{"parent.update", "b.create"}));
  // Open c then close in the same step: c still becomes current, b is closed and destroyed.
  auto c = sub("c");
  parent->openSubState(c);
  parent->closeSubState();
  step();
  EXPECT_EQ(updates(), (Log{"b.closed", "b.destroy", "c.create"}));
  EXPECT_EQ(parent->subState, c);
  // close of a sub-state that was replaced, or never opened, does nothing.
  b->close();
  a->close();
  step();
  EXPECT_EQ(updates(), (Log{"c.update"}));
}

// A close callback that opens the next dialog (a queue of notices) hands over to it: it stays
// open and is updated from the next step, not closed again.
TEST_F(KtStateTest, ASubStateOpenedByTheCloseCallbackStaysOpen) {
  auto a = sub("a"), b = sub("b");
  // Replaces the callback set by sub(), so it has to log the closing itself. It runs while a is
  // being closed, and its request is still served in that frame.
  a->closeCallback = [this, b] {
    LoggingState::note("a.closed");
    parent->openSubState(b);
  };
  parent->openSubState(a);
  step();
  a->close();
  step();
  EXPECT_EQ(updates(), (Log{"a.closed", "a.destroy", "b.create"}));
  step();
  EXPECT_EQ(updates(), (Log{"b.update"}));
  EXPECT_EQ(parent->subState, b);
}

TEST_F(KtStateTest, ClosingWithNothingOpenChangesNothing) {
  parent->closeSubState();
  step();
  EXPECT_EQ(updates(), (Log{"parent.update"}));
  EXPECT_EQ(parent->subState, nullptr);
}

TEST_F(KtStateTest, ReopeningTheOpenSubStateKeepsIt) {
  auto a = sub("a");
  parent->openSubState(a);
  step();
  parent->openSubState(a);
  step();
  // The repeated request uses up one step in which neither the parent nor a updates; a resumes in
  // the next.
  EXPECT_EQ(updates(), Log{}) << "no close callback, no destroy, no second create";
  EXPECT_EQ(parent->subState, a);
  EXPECT_TRUE(a->exists);
  step();
  EXPECT_EQ(updates(), (Log{"a.update"}));
}

TEST_F(KtStateTest, KeptSubStateIsOpenedAgainWithoutASecondCreate) {
  // With this off, closing still runs the callback but leaves a undestroyed, so it can be opened
  // again.
  parent->destroySubStates = false;
  auto a = sub("a");
  parent->openSubState(a);
  step();
  parent->closeSubState();
  step();
  EXPECT_EQ(updates(), (Log{"a.closed"}));
  parent->openSubState(a);
  step();
  EXPECT_EQ(updates(), (Log{"parent.update"}));
  EXPECT_EQ(parent->subState, a);
}

TEST_F(KtStateTest, PersistentFlagsKeepTheParentGoing) {
  parent->add(make<LoggingMember>());
  parent->persistentUpdate = true;
  parent->persistentDraw = false;
  // No release follows, so a later false from the check comes from the input reset.
  KtG::keys->updateKeyStates(65, true);
  auto a = sub("a");
  parent->openSubState(a);
  step();
  EXPECT_TRUE(KtG::keys->pressed->check(65)) << "opening under persistentUpdate keeps the input";
  step();
  EXPECT_EQ(log, (Log{"parent.update", "member.update", "a.update", "parent.draw", "a.draw"}))
      << "the parent's members update below the sub-state and are not drawn";

  parent->persistentUpdate = false;
  parent->closeSubState();
  step();
  parent->openSubState(sub("b"));
  step();
  EXPECT_FALSE(KtG::keys->pressed->check(65))
      << "opening without persistentUpdate resets the input";
}

TEST_F(KtStateTest, NestedSubStatesUpdateThroughTheChainAndDrawOnTop) {
  auto a = sub("a"), b = sub("b");
  parent->openSubState(a);
  step();
  // Opened on a, not on the parent, which makes a the covered one: it stops updating but is still
  // drawn.
  a->openSubState(b);
  step();
  EXPECT_EQ(updates(), (Log{"a.update", "b.create"}));
  step();
  EXPECT_EQ(log, (Log{"b.update", "parent.draw", "a.draw", "b.draw"}));
}

TEST_F(KtStateTest, DestroyingTheParentDestroysTheOpenSubStateWithoutItsCallback) {
  auto a = sub("a");
  parent->openSubState(a);
  step();
  // No step follows, so the log is cleared by hand. The missing "a.closed" below shows that the
  // callback was skipped.
  log.clear();
  parent->destroy();
  EXPECT_EQ(log, (Log{"parent.destroy", "a.destroy"}));
  EXPECT_EQ(parent->subState, nullptr);
  parent->destroy();  // safe twice
}

TEST_F(KtStateTest, BackgroundColoursFollowTheRenderMode) {
  EXPECT_EQ(make<KtState>()->get_bgColor(), 0xFF000000u);
  auto red = make<KtSubState>(0x80FF0000u);
  EXPECT_EQ(red->get_bgColor(), 0x80FF0000u);
  EXPECT_EQ(make<KtSubState>()->get_bgColor(), 0u);

  // Blit mode: the sub-state's fill blends over the camera's buffer.
  ASSERT_TRUE(KtG::renderBlit);
  auto& buffer = *KtG::camera->buffer;
  // Opaque blue, the backdrop for both fills below.
  buffer.setPixel32(3, 3, 0xFF0000FFu);
  auto clear = make<KtSubState>();
  clear->draw();
  EXPECT_EQ(buffer.getPixel32(3, 3), 0xFF0000FFu) << "a transparent background changes nothing";
  // Alpha 0x80 is 128/255, about 0.502, so red becomes about 128 and the blue below keeps about
  // 127. The tolerance of 1 allows for rounding.
  auto half = make<KtSubState>(0x80FF0000u);
  half->draw();
  uint32_t p = buffer.getPixel32(3, 3);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 1);

  parent->set_bgColor(0xFF123456u);
  EXPECT_EQ(KtG::camera->bgColor, 0xFF123456u);
  EXPECT_EQ(parent->get_bgColor(), 0xFF123456u);
}

TEST_F(KtStateTest, TileModeBackgroundSpriteCarriesTheColour) {
  // The mode is switched only around the construction, which is when the background graphic is
  // made, and put back before the checks.
  KtG::renderTile = true;
  KtG::renderBlit = false;
  auto s = make<KtSubState>(0x40102030u);
  KtG::renderTile = false;
  KtG::renderBlit = true;
  // The one-pixel graphic is cached under its own key and holds the colour.
  bool found = false;
  for (const auto& [key, graphic] : *KtG::bitmap->_cache) {
    // rfind with position 0 can match only at the start of the key, so this is a prefix test.
    if (key.rfind("bg_graphic_", 0) == 0) {
      found = true;
      EXPECT_EQ(graphic->bitmap->getPixel32(0, 0), 0x40102030u);
    }
  }
  // Without this the test would pass even if no key matched.
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kite::testing
