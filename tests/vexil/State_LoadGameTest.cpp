// The graphics-baking screen: no tasks in the original art style, one bake a hero class in
// the HD style counted in the progress text, the session's sizes from the hand-over, and the
// callback with both transition skips cleared.
#include "vexil/screens/State_LoadGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/UITestUtil.h"
#include "vellum/core/Num.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/app/Main.h"
#include "vexil/data/GameSessionData.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/CharacterClass.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::transition::KtTransitionableState;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Notes the class of each bake, then runs the real one and returns its answer, so the runner's
// progress and the session's recorded size come from the code under test.
class Baking : public State_LoadGame {
 public:
  bool _bakeGraphic(const Dynamic& param) override {
    // A parameter that is not a CharacterClass is logged as "?" and so shows up in the list
    // comparison.
    auto cls = vellum::core::cast<CharacterClass>(param.asObject());
    baked.push_back(cls ? cls->id : std::string("?"));
    return State_LoadGame::_bakeGraphic(param);
  }
  std::vector<std::string> baked;
};

class State_LoadGameTest : public kite::addons::ui::testing::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    addText("assets/xml/ui/state_loadgame.xml",
            "<layout><text name='info' x='0' y='0' width='200' text=''/></layout>");
    // The hub and the session are static and outlive a test, so the old ones are kept here for
    // TearDown to put back.
    oldHub = OmniData::OMNI;
    oldSession = GameSessionData::SESSION;
    hub = make<OmniData>();
    OmniData::OMNI = hub;
    // No session by default, so that the HD test can see the screen make one. Tests that need one
    // in place set their own before opening.
    GameSessionData::SESSION = nullptr;
    hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    // The order matters: the bakes are expected in the order of this list.
    for (const char* id : {"knight", "mage", "archer"})
      hub->list_classes->push_back(make<CharacterClass>(std::string(id), std::string(id)));
  }
  void TearDown() override {
    OmniData::OMNI = oldHub;
    GameSessionData::SESSION = oldSession;
    // openWith raises both flags. A test that ends before the callback would otherwise hand them
    // on to the next test.
    KtTransitionableState::skipNextTransIn = false;
    KtTransitionableState::skipNextTransOut = false;
    UIFixture::TearDown();
  }
  // Opens the screen with the hand-over, both skips set as the making step sets them.
  Ref<Baking> openWith(bool hd, int32_t square, int32_t w, int32_t h) {
    // The style is in the hub before the screen exists, so it holds from construction on.
    hub->options = test::spriteModeOptions(hd);
    auto screen = make<Baking>(State_LoadGame::handOver(square, w, h, [this] {
      ++callbacks;
      // Sampled inside the callback, and true if either flag is still set. A false result
      // therefore shows that both were cleared before the call and not just after it.
      skipsAtCallback = KtTransitionableState::skipNextTransIn ||
                        KtTransitionableState::skipNextTransOut;
    }));
    KtTransitionableState::skipNextTransIn = true;
    KtTransitionableState::skipNextTransOut = true;
    open(screen);
    return screen;
  }
  std::string info(const Ref<Baking>& s) { return s->_info ? s->_info->text : "?"; }

  Ref<OmniData> hub;
  Ref<OmniData> oldHub;
  Ref<GameSessionData> oldSession;
  int callbacks = 0;
  // Starts true, so a callback that never runs fails the check instead of passing it.
  bool skipsAtCallback = true;
};

TEST_F(State_LoadGameTest, TheOriginalStyleHasNoTasksAndCallsBackAtOnce) {
  GameSessionData::SESSION = make<GameSessionData>();
  // The opposite of the style opened below, so the later false proves that the screen wrote it.
  // Fullscreen and the 1 by 2 resolution are markers: a bake would record the game's own values
  // over them, and here no bake runs.
  GameSessionData::SESSION->spriteModeIsHD = true;
  GameSessionData::SESSION->fullscreen = true;
  GameSessionData::SESSION->resolution =
      std::make_shared<vellum::geom::Point>(vellum::geom::Point{1, 2});
  auto s = openWith(false, -1, -1, -1);
  // Stops at the first callback, so the count of 1 says nothing about later frames.
  for (int frame = 0; frame < 3 && callbacks == 0; ++frame) step();
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(s->baked.empty());
  EXPECT_TRUE(s->_task_functions.empty());
  EXPECT_EQ(s->_session, GameSessionData::SESSION) << "the session in place is kept";
  EXPECT_FALSE(GameSessionData::SESSION->spriteModeIsHD);
  EXPECT_TRUE(GameSessionData::SESSION->fullscreen);
  EXPECT_EQ(GameSessionData::SESSION->resolution->x, 1);
  EXPECT_EQ(GameSessionData::SESSION->resolution->y, 2);
  EXPECT_FALSE(skipsAtCallback);
  EXPECT_FALSE(KtTransitionableState::skipNextTransIn);
  EXPECT_FALSE(KtTransitionableState::skipNextTransOut);
}

TEST_F(State_LoadGameTest, TheHdStyleBakesEachClassOnceCountingUpToTheCallback) {
  auto s = openWith(true, 48, 20, 12);
  // SetUp left the session null, and the checks below would dereference it.
  ASSERT_NE(GameSessionData::SESSION, nullptr) << "made when there was none";
  EXPECT_TRUE(GameSessionData::SESSION->spriteModeIsHD);
  std::vector<std::string> texts;
  // Three classes need three frames, one bake in each. Six leaves room for a callback that comes
  // later than the last bake, and the text is kept after every step.
  for (int frame = 0; frame < 6 && callbacks == 0; ++frame) {
    step();
    texts.push_back(info(s));
  }
  EXPECT_EQ(s->baked, (std::vector<std::string>{"knight", "mage", "archer"}));
  // Guards the indexing below: an early callback would leave fewer than three texts.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "1 / 3 tasks complete");
  EXPECT_EQ(texts[1], "2 / 3 tasks complete");
  EXPECT_EQ(texts[2], "3 / 3 tasks complete");
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(skipsAtCallback);
  // Each bake records the game size its art belongs to.
  ASSERT_NE(GameSessionData::SESSION->resolution, nullptr);
  EXPECT_EQ(GameSessionData::SESSION->resolution->x, kite::KtG::width);
  EXPECT_EQ(GameSessionData::SESSION->resolution->y, kite::KtG::height);
  EXPECT_EQ(GameSessionData::SESSION->fullscreen, kite::KtG::get_fullscreen());
}

TEST_F(State_LoadGameTest, TheHandOverSetsTheSessionsSizesUnlessItsSquareIsMinusOne) {
  struct Case {
    int32_t square, w, h;
    int32_t wantSquare, wantW, wantH;
  };
  // In the first case the square is -1, so the valid 30 and 40 are ignored as well and the session
  // keeps 7, 8 and 9. In the second, 48, 20 and 12 replace all three.
  for (const Case& c : {Case{-1, 30, 40, 7, 8, 9}, Case{48, 20, 12, 48, 20, 12}}) {
    SCOPED_TRACE(c.square);
    // A fresh session for each case, with known sizes, so that nothing written by the case before
    // can satisfy this one.
    GameSessionData::SESSION = make<GameSessionData>();
    GameSessionData::SESSION->squareHeight = 7;
    GameSessionData::SESSION->widthInSquares = 8;
    GameSessionData::SESSION->heightInSquares = 9;
    // No step follows: the sizes must already be in the session when the screen has opened, before
    // any later frame runs.
    openWith(false, c.square, c.w, c.h);
    EXPECT_EQ(GameSessionData::SESSION->squareHeight, c.wantSquare);
    EXPECT_EQ(GameSessionData::SESSION->widthInSquares, c.wantW);
    EXPECT_EQ(GameSessionData::SESSION->heightInSquares, c.wantH);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
