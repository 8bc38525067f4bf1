// The road's screen switches under the game's default fades: the title covers itself before the
// save menu is made current, by mouse, keyboard cursor and pad alike, and the save menu uncovers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "kite/KtG.h"
#include "kite/addons/transition/GraphicTransTileSquare.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::transition::KtTransitionableState;
using kite::addons::transition::Transition;
using kite::addons::transition::TransitionFade;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

class ScreenTransitionsTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    haveLocale();
  }
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    StartUpFixture::TearDown();
  }
  // Starts the program as on a hardware renderer (the one that gets the default fades; the
  // pictures are still drawn by blitting) and waits until the title has uncovered.
  Ref<State_Title> startToTitle() {
    run({"-window", "800x600"});
    EXPECT_GE(stepUntil<State_LoadGame>(), 0);
    KtG::renderMethod = kite::KtRenderMethod::DRAW_TILES;
    EXPECT_GE(stepUntil<State_Title>(), 0);
    auto title = cast<State_Title>(KtG::get_state());
    if (!title) return nullptr;
    step();
    EXPECT_NE(cast<Transition>(title->subState), nullptr) << "the title arrives covered";
    for (int i = 0; i < 60 && title->subState; ++i) step();
    EXPECT_EQ(title->subState, nullptr) << "and uncovers";
    return title;
  }
  // The fade open over the screen (a sub-state asked for opens at the next step).
  static Ref<TransitionFade> coverOf(const Ref<kite::KtState>& s) {
    auto t = cast<Transition>(s->subState);
    return t ? std::dynamic_pointer_cast<TransitionFade>(t->_effect) : nullptr;
  }
  // After a press that leaves the title: it covers itself first, and the save menu becomes
  // current only once the cover has finished; the save menu then arrives covered.
  void expectFadeToTheSaveMenu(const Ref<State_Title>& title) {
    // The press reaches the button within a step or two; the cover opens at the next update.
    int steps = 0;
    for (; steps < 5 && !coverOf(title) && KtG::get_state() == title; ++steps) step();
    ASSERT_EQ(KtG::get_state(), title) << "not left at once";
    auto cover = coverOf(title);
    ASSERT_NE(cover, nullptr) << "the out-fade";
    EXPECT_TRUE(title->_exiting);
    steps = 1;
    while (KtG::get_state() == title && steps < 60) {
      EXPECT_FALSE(title->transOutFinished && steps < 10);
      step();
      ++steps;
    }
    // The quarter second of the out-fade (sixteen steps of the tween), its report a tick
    // later, and the switch at the next step; the press may land a step either side of the
    // tween's first update.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 19);
    EXPECT_TRUE(title->transOutFinished);
    EXPECT_TRUE(cover->finished) << "the cover had finished before the save menu came";
    auto menu = cast<State_SaveMenu>(KtG::get_state());
    ASSERT_NE(menu, nullptr);
    step();
    EXPECT_NE(coverOf(menu), nullptr) << "the in-fade";
  }
};

TEST_F(ScreenTransitionsTest, TheDefaultsAreBlackQuarterSecondSlides) {
  startToTitle();
  auto in = KtTransitionableState::defaultTransIn, out = KtTransitionableState::defaultTransOut;
  ASSERT_TRUE(in && out);
  for (const auto& d : {in, out}) {
    EXPECT_EQ(d->type, "fade");
    EXPECT_EQ(d->color, 0xFF000000u);
    EXPECT_EQ(d->duration, 0.25);
    EXPECT_EQ(d->direction->y, 0);
    EXPECT_EQ(d->region->width, 800);
    EXPECT_EQ(d->tileData.asMap()->get("width").asInt(), 32);
  }
  EXPECT_EQ(in->direction->x, -1) << "entering, the cover slides on to the right";
  EXPECT_EQ(out->direction->x, 1) << "leaving, it slides in from the left";
  auto tile = in->tileData.asMap()->get("asset").asObject();
  EXPECT_NE(std::dynamic_pointer_cast<kite::addons::transition::GraphicTransTileSquare>(tile),
            nullptr);
  EXPECT_EQ(out->tileData.asMap()->get("asset").asObject(), tile) << "one shared strip";
}

TEST_F(ScreenTransitionsTest, AMouseClickOnPlayFadesOutFirst) {
  auto title = startToTitle();
  ASSERT_TRUE(title);
  auto button = cast<kite::KtObject>(title->_ui->getAsset("btn_saves"));
  ASSERT_NE(button, nullptr);
  stage->setPointerPosition(button->x + button->get_width() / 2,
                            button->y + button->get_height() / 2);
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN, true, false));
  step();
  stage->dispatchEvent(
      *make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP, true, false));
  expectFadeToTheSaveMenu(title);
}

// The keyboard drives the virtual mouse's finger (W, A, S, D move it, Enter presses).
TEST_F(ScreenTransitionsTest, TheKeyboardCursorsEnterOnPlayFadesOutFirst) {
  auto title = startToTitle();
  ASSERT_TRUE(title);
  ASSERT_TRUE(VEXILState::virtualMouse);
  auto button = cast<kite::KtObject>(title->_ui->getAsset("btn_saves"));
  ASSERT_NE(button, nullptr);
  const double cx = button->x + button->get_width() / 2, cy = button->y + button->get_height() / 2;
  VEXILState::virtualMouse->setWindowPosition(cx - 30, cy);
  step();
  key("keyDown", 'D');
  for (int i = 0; i < 300 && KtG::mouse->x < cx; ++i) step();
  key("keyUp", 'D');
  step();
  ASSERT_TRUE(button->x <= KtG::mouse->x && KtG::mouse->x < button->x + button->get_width());
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  expectFadeToTheSaveMenu(title);
}

TEST_F(ScreenTransitionsTest, APadsAOnPlayFadesOutFirst) {
  using kite::input::gamepad::id::XInputID;
  vellum::ui::GameInput::removeAllDevices();
  auto title = startToTitle();
  ASSERT_TRUE(title);
  OmniData::OMNI->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  pad.press(XInputID::A);
  // A title made while the pad is the device shows the finger.
  auto fresh = make<State_Title>();
  KtG::switchState(fresh);
  ASSERT_GE(stepUntilSettledOn(fresh), 0);
  auto padTitle = cast<State_Title>(KtG::get_state());
  ASSERT_TRUE(padTitle && padTitle != title);
  ASSERT_TRUE(padTitle->usingGamepad && padTitle->cursor);
  ASSERT_TRUE(padTitle->cursor->jumpTo(
      cast<kite::addons::ui::IKtUIWidget>(padTitle->_ui->getAsset("btn_saves"))));
  pad.press(XInputID::A);
  expectFadeToTheSaveMenu(padTitle);
}

// Half-way through the out-fade (seven steps and half a step more of the tweens): the cover's
// solid half has reached the left edge and its soft edge spans the screen.
TEST_F(ScreenTransitionsTest, HalfWayThroughTheOutFadeOverTheTitle) {
  auto title = startToTitle();
  ASSERT_TRUE(title);
  KtG::mouse->set_visible(false);
  step();
  auto before = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  before->draw(*game);
  title->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                  vellum::core::Dynamic::array({vellum::core::Dynamic("saves")}));
  step();
  auto cover = coverOf(title);
  ASSERT_NE(cover, nullptr);
  EXPECT_NEAR(cover->back->x, -1600 + 1600.0 / 15, 1e-6) << "one step on";
  for (int i = 0; i < 6; ++i) step();
  KtG::plugins->get<kite::tweens::KtTweenManager>()->update(1.0 / 120);
  EXPECT_NEAR(cover->back->x, -800, 1e-6);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  // The game draws its cameras at the end of each frame; draw once more at the new place.
  game->draw();
  shot->draw(*game);
  for (int32_t y : {0, 300, 599}) {
    EXPECT_EQ(shot->getPixel32(0, y), 0xFF000000u) << "black at the left edge, row " << y;
  }
  // Clear at the right edge: the title shows as it did.
  int32_t changed = 0;
  for (int32_t y = 0; y < 600; ++y) {
    const uint32_t a = shot->getPixel32(799, y), b = before->getPixel32(799, y);
    for (int shift : {0, 8, 16})
      changed += std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > 1;
  }
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/transition_fade.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
