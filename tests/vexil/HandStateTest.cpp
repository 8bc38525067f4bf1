// The hand's state between screens and dialogs: each module reads and writes only the hand it
// was given (the hub's, unless a test gives it another), so two hands side by side keep their
// own press, returns, leading device and pointer lighting.
#include "vexil/data/HandState.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/ui/KtTypedButtonBase.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/VEXILStateModule.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::ui::KtTypedButtonBase;
using testing::RecordingScreen;
using vellum::core::make;
using vellum::core::Ref;

// A screen whose pointer does not go with the finger: it can rest on another widget than the
// one the finger shows.
class PointerApartScreen : public RecordingScreen {
 public:
  bool pointerGoesWithFinger() override { return false; }
};

class HandStateTest : public testing::ScreenFixture {
 protected:
  Ref<KtTypedButtonBase> button(VEXILState& s, const std::string& name) {
    return vellum::core::cast<KtTypedButtonBase>(s._ui->getAsset(name));
  }
  Ref<RecordingScreen> openApart(bool gamepad) {
    setDevice(gamepad ? "gamepad" : "keyboard");
    auto s = make<PointerApartScreen>();
    s->_xml_id = "ui/three";
    s->actionSet = "MenuControls";
    open(s);
    return s;
  }
};

TEST_F(HandStateTest, APressAndAReturnStayInTheHandOfTheModuleThatMadeThem) {
  auto s = openApart(true);
  ASSERT_TRUE(s->usingGamepad);
  const Ref<HandState> game = hub->hand;
  ASSERT_TRUE(game);
  EXPECT_EQ(s->module->handState, game) << "the hub gives the screen its hand";
  // A second module beside the first, on a screen of its own, given a hand of its own.
  auto besideScreen = make<RecordingScreen>();
  auto beside = make<VEXILStateModule>(besideScreen.get());
  EXPECT_EQ(beside->handState, game) << "the hub's unless told otherwise";
  const Ref<HandState> mine = make<HandState>();
  beside->handState = mine;

  s->module->onHotKey("accept", 0, 2);
  EXPECT_EQ(game->handPressSteps, HandState::HAND_PRESS_STEPS);
  EXPECT_EQ(mine->handPressSteps, 0);
  beside->onHotKey("back", 0, 2);
  s->module->onHotKey("speed", 0, 2);
  EXPECT_EQ(game->handPressSteps, 0) << "another hot key ends the press's steps";
  EXPECT_EQ(mine->handPressSteps, HandState::HAND_PRESS_STEPS) << "of its own hand only";

  s->cursor->set_location(1);
  s->module->noteReturnsBeforeTheHandGoes();
  ASSERT_EQ(game->returns.size(), 1u);
  EXPECT_EQ(game->returns[0].widget, "two");
  EXPECT_TRUE(mine->returns.empty());

  // The pad player's pointer moves: the pointer leads in the screen's hand, whose returns go;
  // the other hand keeps its return and its lead by the pointer keys.
  mine->returns.push_back({"some screen", "one", 0, {}});
  mine->pointerKeysMovedLast = true;
  mine->lastInputMoved = GameInput::LAST_INPUT_KEYBOARD;
  game->pointerKeysMovedLast = true;
  game->lastInputMoved = GameInput::LAST_INPUT_GAMEPAD;
  stage->setPointerPosition(400, 400);
  step();
  step();
  EXPECT_FALSE(s->cursor->visible) << "the pointer's move hid the pad's hand";
  EXPECT_TRUE(game->returns.empty());
  EXPECT_FALSE(game->pointerKeysMovedLast);
  EXPECT_EQ(game->lastInputMoved, GameInput::LAST_INPUT_MOUSE);
  EXPECT_EQ(mine->returns.size(), 1u);
  EXPECT_TRUE(mine->pointerKeysMovedLast);
  EXPECT_EQ(mine->lastInputMoved, GameInput::LAST_INPUT_KEYBOARD);
}

TEST_F(HandStateTest, TheHandItIsGivenDecidesWhetherTheOpeningScreenShowsItsFinger) {
  struct Case {
    const char* name;
    bool keysLed;
    bool fingerShown;
  };
  const Case cases[] = {{"the pointer keys moved last", true, true},
                        {"the mouse moved last", false, false}};
  for (const Case& c : cases) {
    hub->hand = make<HandState>();
    hub->hand->pointerKeysMovedLast = c.keysLed;
    auto s = openApart(false);
    step();
    EXPECT_EQ(s->module->handState, hub->hand) << c.name;
    EXPECT_EQ(s->cursor->visible, c.fingerShown) << c.name;
  }
}

TEST_F(HandStateTest, TheFingerShownElsewhereDimsThePointerInItsHandAndTheGameOnly) {
  auto s = openApart(false);
  const Ref<HandState> game = s->module->handState;
  const Ref<HandState> other = make<HandState>();
  stage->setPointerPosition(140, 190);
  step();
  step();
  EXPECT_EQ(button(*s, "three")->status, KtTypedButtonBase::HIGHLIGHT) << "the pointer rests on it";
  EXPECT_TRUE(game->pointerLights);

  s->cursor->set_visible(true);
  s->cursor->set_location(0);
  step();
  step();
  ASSERT_TRUE(s->cursor->visible);
  EXPECT_FALSE(game->pointerLights) << "the finger shows on one, the pointer rests on three";
  EXPECT_FALSE(KtG::game->pointerLights) << "the module tells the engine's game";
  EXPECT_EQ(button(*s, "three")->status, KtTypedButtonBase::NORMAL);
  EXPECT_TRUE(other->pointerLights) << "a hand beside it decided nothing";

  // The pointer's move hides the finger: it lights again.
  stage->setPointerPosition(142, 191);
  step();
  step();
  EXPECT_FALSE(s->cursor->visible);
  EXPECT_TRUE(game->pointerLights);
  EXPECT_TRUE(KtG::game->pointerLights);
  EXPECT_EQ(button(*s, "three")->status, KtTypedButtonBase::HIGHLIGHT);
}

}  // namespace
}  // namespace com::corvanta::vexil
