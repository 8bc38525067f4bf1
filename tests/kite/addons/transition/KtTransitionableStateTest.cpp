// Screen switches through transitionable states in a running game: when the leaving screen
// covers itself, when the switch is granted, and when the next screen uncovers.
#include "kite/addons/transition/KtTransitionableState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::transition {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A screen that counts what happens to it.
class Screen : public KtTransitionableState {
 public:
  std::string name;
  int creates = 0, destroys = 0, transIns = 0, transOuts = 0, asked = 0;
  std::function<void()> onUpdate;
  std::function<void()> onCreate;
  // Runs before the transitions' own create, as a screen's layout loads.
  std::function<void()> beforeCreate;

  void init(const std::string& n, const Ref<TransitionData>& in = nullptr,
            const Ref<TransitionData>& out = nullptr) {
    name = n;
    KtTransitionableState::init(in, out);
  }
  void create() override {
    ++creates;
    if (beforeCreate) beforeCreate();
    KtTransitionableState::create();
    if (onCreate) onCreate();
  }
  void update(double elapsed) override {
    KtTransitionableState::update(elapsed);
    if (onUpdate) onUpdate();
  }
  bool switchTo(const Ref<KtState>& next) override {
    ++asked;
    return KtTransitionableState::switchTo(next);
  }
  void finishTransIn() override {
    ++transIns;
    KtTransitionableState::finishTransIn();
  }
  void finishTransOut() override {
    ++transOuts;
    KtTransitionableState::finishTransOut();
  }
  void destroy() override {
    ++destroys;
    KtTransitionableState::destroy();
  }
  Ref<Transition> transition() const { return std::dynamic_pointer_cast<Transition>(subState); }
  // The sub-state asked for, opened at the next update.
  Ref<KtSubState> requested() const { return _requestedSubState; }
};

Ref<TransitionData> fade(double dx) {
  return make<TransitionData>("fade", 0xFF000000, 0.25, make<kite::math::KtPoint>(dx, 0));
}

class KtTransitionableStateTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&kite::testing::LoggingState::staticClass());
    step();
    vellum::core::Trace::set([this](const Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traces.push_back(v.toString());
    });
  }
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    GameFixture::TearDown();
  }
  void step() {
    ++steps;
    frame(static_cast<int64_t>(std::ceil(steps * 1000.0 / 60)) - now);
  }
  Ref<KtState> current() { return KtG::get_state(); }
  // Makes the screen current (the plain start-up state has no out-transition).
  Ref<Screen> enter(const Ref<Screen>& s) {
    KtG::switchState(s);
    step();
    EXPECT_EQ(current(), s);
    return s;
  }
  int steps = 0;
  std::vector<std::string> traces;
};

TEST_F(KtTransitionableStateTest, SwitchRequestsByOutTransition) {
  struct Case {
    const char* what;
    Ref<TransitionData> out;
    bool skip;
    bool grantedAtOnce, covers;
  };
  const Case cases[] = {
      {"no record", nullptr, false, true, false},
      {"type none", make<TransitionData>(TransitionData::NONE), false, true, false},
      {"fade", fade(1), false, false, true},
      {"tiles", make<TransitionData>("tiles"), false, false, true},
      {"fade skipped", fade(1), true, true, true},
      {"Fade", make<TransitionData>("Fade"), false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    traces.clear();
    auto a = enter(make<Screen>("A", nullptr, c.out));
    auto b = make<Screen>("B");
    KtTransitionableState::skipNextTransOut = c.skip;
    KtG::switchState(b);
    EXPECT_FALSE(KtTransitionableState::skipNextTransOut);
    EXPECT_EQ(a->transOutFinished, c.grantedAtOnce && c.out && c.out->type != "none");
    EXPECT_EQ(a->requested() != nullptr, c.covers) << "the cover is opened";
    step();
    if (!c.grantedAtOnce) {
      EXPECT_EQ(current(), a) << "refused while it covers";
      ASSERT_NE(a->transition(), nullptr);
      auto first = a->transition();
      // A second request opens nothing and is refused until the cover has finished.
      EXPECT_FALSE(a->switchTo(make<Screen>("C")));
      step();
      EXPECT_EQ(a->transition(), first);
      for (int i = 0; i < 200 && !a->transOutFinished; ++i) step();
      EXPECT_EQ(a->transOuts, 1);
      EXPECT_EQ(current(), a) << "switched at the next step";
      EXPECT_EQ(a->transition(), first) << "the cover stays until the switch";
      step();
    }
    EXPECT_EQ(current(), b);
    EXPECT_EQ(b->creates, 1);
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(a->transOuts, c.skip ? 1 : c.grantedAtOnce ? 0 : 1);
    if (std::string(c.what) == "Fade") {
      ASSERT_EQ(traces.size(), 1u);
      EXPECT_NE(traces[0].find("\"Fade\""), std::string::npos) << traces[0];
    } else {
      EXPECT_TRUE(traces.empty());
    }
  }
}

// A state nothing leaves (an error screen), asked for while the screen's fade-out plays, is
// where the switch the fade ends in leads: it was refused there and lost to that switch. Any
// other asked for then is refused and dropped, as before.
TEST_F(KtTransitionableStateTest, AFinalStateAskedForDuringAFadeIsWhereTheFadeLeads) {
  class Final : public Screen {
   public:
    bool isFinal() const override { return true; }
  };
  for (const bool final : {true, false}) {
    SCOPED_TRACE(final ? "final" : "plain");
    auto a = enter(make<Screen>("A", nullptr, fade(1)));
    auto b = make<Screen>("B");
    Ref<Screen> late = final ? Ref<Screen>(make<Final>()) : make<Screen>("C");
    KtG::switchState(b);
    step();
    ASSERT_EQ(current(), a) << "the fade plays";
    KtG::switchState(late);
    for (int i = 0; i < 200 && current() == a; ++i) step();
    EXPECT_EQ(current(), final ? late : b);
    EXPECT_EQ(b->creates, final ? 0 : 1);
    EXPECT_EQ(late->creates, final ? 1 : 0);
    // Once it has opened, a later switch is asked of it as of any state.
    if (final) {
      auto d = make<Screen>("D");
      KtG::switchState(d);
      step();
      EXPECT_EQ(current(), d);
    }
  }
}

TEST_F(KtTransitionableStateTest, ASkippedOutTransitionGrantsTheSwitchOnce) {
  // The skip finishes inside transitionToState, whose exit asks the engine again from within
  // the first request: that inner request is answered by the outer one.
  auto a = enter(make<Screen>("A", nullptr, fade(1)));
  auto b = make<Screen>("B");
  KtTransitionableState::skipNextTransOut = true;
  KtG::switchState(b);
  EXPECT_EQ(a->asked, 2) << "asked again from inside";
  EXPECT_TRUE(a->transOutFinished);
  step();
  EXPECT_EQ(current(), b);
  EXPECT_EQ(b->creates, 1);
  // Called directly, the skip's exit is the one request, and it is granted.
  auto c = make<Screen>("C");
  auto d = enter(make<Screen>("D", nullptr, fade(1)));
  KtTransitionableState::skipNextTransOut = true;
  d->transitionToState(c);
  EXPECT_EQ(d->asked, 1);
  step();
  EXPECT_EQ(current(), c);
  // A screen without an out-transition never reaches transitionToState: the flag stays.
  KtTransitionableState::skipNextTransOut = true;
  KtG::switchState(make<Screen>("E"));
  step();
  EXPECT_TRUE(KtTransitionableState::skipNextTransOut);
}

TEST_F(KtTransitionableStateTest, InTransitionsAndTheSkipFlag) {
  // Opened covered in create, then uncovered; closed when it has finished.
  auto a = enter(make<Screen>("A", fade(-1)));
  ASSERT_NE(a->transition(), nullptr);
  for (int i = 0; i < 60 && a->subState; ++i) step();
  EXPECT_EQ(a->subState, nullptr);
  EXPECT_EQ(a->transIns, 1);
  // The skip waits for the first screen that has an in-transition.
  KtTransitionableState::skipNextTransIn = true;
  auto plain = enter(make<Screen>("plain"));
  EXPECT_TRUE(KtTransitionableState::skipNextTransIn);
  EXPECT_EQ(plain->transIns, 0);
  auto skipping = enter(make<Screen>("skipping", fade(-1)));
  EXPECT_FALSE(KtTransitionableState::skipNextTransIn);
  EXPECT_EQ(skipping->transIns, 1) << "finished at once";
  EXPECT_EQ(skipping->subState, nullptr) << "nothing opened";
  // An unknown type leaves the screen uncovered, with one warning.
  traces.clear();
  auto odd = enter(make<Screen>("odd", make<TransitionData>("Fade")));
  EXPECT_TRUE(odd->get_hasTransIn());
  EXPECT_EQ(odd->subState, nullptr);
  EXPECT_EQ(odd->transIns, 0);
  EXPECT_EQ(traces.size(), 1u);
}

TEST_F(KtTransitionableStateTest, TransitionOutCalledDirectly) {
  // Not exiting: the cover closes when it has finished, then the callback runs.
  auto a = enter(make<Screen>("A", nullptr, fade(1)));
  int exits = 0;
  a->transitionOut([&exits] { ++exits; });
  for (int i = 0; i < 60 && !a->transOutFinished; ++i) step();
  EXPECT_EQ(exits, 1);
  step();
  EXPECT_EQ(a->subState, nullptr) << "closed";
  // No out-transition and no callback: nothing happens.
  auto plain = enter(make<Screen>("plain"));
  plain->transitionOut(nullptr);
  EXPECT_EQ(plain->requested(), nullptr);
  // transitionToState on a screen without out-transition switches at the next step.
  auto next = make<Screen>("next");
  plain->transitionToState(next);
  step();
  EXPECT_EQ(current(), next);
}

TEST_F(KtTransitionableStateTest, DefaultsAreReadAtConstructionAndNeverDestroyed) {
  auto early = make<Screen>("early");
  KtTransitionableState::defaultTransIn = fade(-1);
  KtTransitionableState::defaultTransOut = fade(1);
  auto in = KtTransitionableState::defaultTransIn;
  EXPECT_FALSE(early->get_hasTransIn()) << "built before the defaults";
  EXPECT_FALSE(early->get_hasTransOut());
  auto late = make<Screen>("late");
  EXPECT_EQ(late->transIn, in);
  auto own = make<TransitionData>("tiles");
  EXPECT_EQ(make<Screen>("own", own)->transIn, own);
  enter(early);
  KtG::switchState(late);
  for (int i = 0; i < 60 && current() != late; ++i) step();
  EXPECT_EQ(current(), late) << "early left without a cover";
  auto spare = make<Screen>("spare");
  spare->destroy();
  EXPECT_EQ(spare->transIn, nullptr);
  EXPECT_EQ(in->type, "fade") << "the shared record is untouched";
  EXPECT_EQ(in->duration, 0.25);
  ASSERT_TRUE(in->direction);
  EXPECT_EQ(in->direction->x, -1);
}

// The hub screen's way: it routes on inside its create, its out-transition skipped. The
// in-transition it asked for never opens; it is destroyed, so its tween does not go on over a
// cover that is gone.
TEST_F(KtTransitionableStateTest, LeavingInsideCreateStopsTheUnopenedInTransition) {
  auto next = make<Screen>("next");
  auto hub = make<Screen>("hub", fade(-1), fade(1));
  hub->onCreate = [next] {
    KtTransitionableState::skipNextTransOut = true;
    KtG::switchState(next);
  };
  KtG::switchState(hub);
  step();
  EXPECT_EQ(hub->creates, 1);
  EXPECT_TRUE(hub->transOutFinished);
  auto tweens = KtG::plugins->get<kite::tweens::KtTweenManager>();
  ASSERT_TRUE(tweens);
  EXPECT_EQ(tweens->tweens().size(), 1u) << "only the out-fade's";
  for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(step());
  EXPECT_EQ(current(), next);
  EXPECT_EQ(next->transIns, 0) << "no in-fade for a screen without one";
}

// A screen whose layout fails while it loads asks for the error screen before its in-fade
// opens: the out-fade covers it and the switch follows, where the in-fade took the out-fade's
// place and the screen stayed for good.
TEST_F(KtTransitionableStateTest, LeavingBeforeTheInTransitionOpensCoversAndSwitches) {
  auto next = make<Screen>("next");
  auto broken = make<Screen>("broken", fade(-1), fade(1));
  broken->beforeCreate = [next] { KtG::switchState(next); };
  KtG::switchState(broken);
  step();
  ASSERT_EQ(current(), broken);
  ASSERT_NE(broken->transition(), nullptr) << "the out-fade covers the screen";
  for (int i = 0; i < 60 && current() != next; ++i) ASSERT_NO_THROW(step());
  EXPECT_EQ(current(), next);
  EXPECT_EQ(broken->transOuts, 1);
  EXPECT_EQ(broken->transIns, 0) << "no in-fade opened over the leaving screen";
  EXPECT_EQ(broken->destroys, 1);
}

// A dialog that counts its creates.
class Dialog : public KtSubState {
 public:
  int creates = 0;
  void create() override {
    ++creates;
    KtSubState::create();
  }
};

// A dialog asked for while a fade plays waits for the fade's end, whether the fade is still to
// open (asked in create, as the title asks for its notices), uncovering, or covering without a
// switch: the fade is neither cut short nor left tweening on a cover that is gone.
TEST_F(KtTransitionableStateTest, ADialogAskedForWhileAFadePlaysOpensWhenItEnds) {
  enum class When { InCreate, WhileUncovering, WhileCovering };
  const std::pair<const char*, When> cases[] = {{"in create", When::InCreate},
                                                {"while uncovering", When::WhileUncovering},
                                                {"while covering", When::WhileCovering}};
  for (const auto& [what, when] : cases) {
    SCOPED_TRACE(what);
    auto dialog = make<Dialog>();
    auto a = make<Screen>("A", fade(-1), fade(1));
    if (when == When::InCreate) a->onCreate = [&] { a->openSubState(dialog); };
    enter(a);
    int exits = 0;
    if (when != When::InCreate) {
      if (when == When::WhileCovering) {
        for (int i = 0; i < 60 && a->subState; ++i) step();
        ASSERT_EQ(a->subState, nullptr);
        a->transitionOut([&exits] { ++exits; });
      }
      step();
      step();
      ASSERT_NE(a->transition(), nullptr);
      a->openSubState(dialog);
    }
    for (int i = 0; i < 60 && a->subState != dialog; ++i) {
      ASSERT_NO_THROW(step());
      if (a->subState != dialog) {
        EXPECT_EQ(dialog->creates, 0) << "not over the fade";
      }
    }
    EXPECT_EQ(a->subState, dialog);
    EXPECT_EQ(dialog->creates, 1);
    EXPECT_EQ(a->transIns, 1) << "the in-fade ran to its end";
    EXPECT_EQ(a->transOuts, when == When::WhileCovering ? 1 : 0);
    EXPECT_EQ(exits, when == When::WhileCovering ? 1 : 0);
    for (int i = 0; i < 30; ++i) ASSERT_NO_THROW(step());
    EXPECT_EQ(a->subState, dialog) << "and stays";
    auto plain = make<Screen>("plain");
    KtG::switchState(plain);
    for (int i = 0; i < 60 && current() != plain; ++i) step();
    ASSERT_EQ(current(), plain);
  }
}

// The last dialog asked for opens, and a close does not withdraw it (as on a state without a
// fade); a screen that leaves under its cover is not held by a dialog asked for meanwhile.
TEST_F(KtTransitionableStateTest, TheLastDialogAskedForOpensAndALeavingScreenDropsIt) {
  auto dialog = make<Dialog>(), first = make<Dialog>();
  auto a = make<Screen>("A", fade(-1), fade(1));
  a->onCreate = [&] {
    a->openSubState(first);
    a->openSubState(dialog);
    a->closeSubState();
  };
  enter(a);
  for (int i = 0; i < 60 && a->subState != dialog; ++i) ASSERT_NO_THROW(step());
  EXPECT_EQ(a->subState, dialog);
  EXPECT_EQ(a->transIns, 1);
  EXPECT_EQ(first->creates, 0);
  a->closeSubState();
  step();
  EXPECT_EQ(a->subState, nullptr);

  auto b = make<Screen>("B");
  KtG::switchState(b);
  step();
  auto late = make<Dialog>();
  a->openSubState(late);
  for (int i = 0; i < 60 && current() != b; ++i) ASSERT_NO_THROW(step());
  EXPECT_EQ(current(), b) << "the switch is granted";
  EXPECT_EQ(a->transOuts, 1);
  EXPECT_EQ(late->creates, 0);
}

// Under the game's defaults at 60 steps a second: A's cover tweens for 0.25 s, which the
// tween reaches on its sixteenth step (fifteen sixtieths add up to just under 0.25); its end is
// reported one timer tick later, which requests B; the engine creates B at its next step; B's
// cover uncovers over the same sixteen steps (from the step B is created in) and closes one
// tick later.
TEST_F(KtTransitionableStateTest, AToBUnderTheDefaultFades) {
  KtTransitionableState::defaultTransIn = fade(-1);
  KtTransitionableState::defaultTransOut = fade(1);
  auto a = make<Screen>("A");
  enter(a);
  for (int i = 0; i < 30 && a->subState; ++i) step();
  ASSERT_EQ(a->subState, nullptr);
  auto b = make<Screen>("B");
  int requested = -1, created = -1, closed = -1;
  const int at = steps;
  KtG::switchState(b);
  auto cover = std::dynamic_pointer_cast<TransitionFade>(
      std::dynamic_pointer_cast<Transition>(a->requested())->_effect);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->back->x, -1600) << "starts off the screen on the left";
  for (int i = 0; i < 100 && closed < 0; ++i) {
    step();
    if (requested < 0 && a->transOutFinished) requested = steps - at;
    if (created < 0 && b->creates) created = steps - at;
    if (created >= 0 && closed < 0 && !b->subState && !b->requested()) closed = steps - at;
  }
  EXPECT_EQ(requested, 16 + 1);
  EXPECT_EQ(created, 18);
  EXPECT_EQ(closed, 18 + 16);
  EXPECT_EQ(b->transIns, 1);
}

// A white diamond sweep from the left over a plain blue screen, half-way: full tiles on the
// left, growing diamonds in the middle, the screen still bare on the right.
TEST_F(KtTransitionableStateTest, ATileSweepHalfWayOverAPlainScreen) {
  auto plain = enter(make<Screen>("plain"));
  plain->set_bgColor(0xFF2050A0);
  KtG::mouse->set_visible(false);
  auto record = make<TransitionData>("tiles", 0xFFFFFFFF, 1, make<kite::math::KtPoint>(1, 0));
  auto sweep = make<Transition>(record);
  sweep->setStatus(TransitionStatus::EMPTY);
  plain->openSubState(sweep);
  sweep->start(TransitionStatus::IN);
  // Doubled in the sub-state: the last column starts at 0.48 s and fills 0.1875 s later.
  for (int i = 0; i < 20; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_EQ(shot->getPixel32(5, 300), 0xFFFFFFFFu) << "covered on the left";
  EXPECT_EQ(shot->getPixel32(795, 300), 0xFF2050A0u) << "bare on the right";
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/transition_tiles.png"));
  for (int i = 0; i < 40 && !sweep->_effect->finished; ++i) step();
  EXPECT_TRUE(sweep->_effect->finished);
}

}  // namespace
}  // namespace kite::addons::transition
