// The battle screen driven by a pad alone, through the pad's buttons and the menu actions: the
// select chooses a hero in the summoning menu and places it on the square the directions
// chose; the cancel takes the choice back.
#include <gtest/gtest.h>

#include <algorithm>

#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/MenuActionsTestUtil.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/data/OptionsData.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/party/CharacterClass.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::input::gamepad::id::XInputID;
using vellum::core::make;

class State_BattlePadTest : public BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    testing::installMenuActions(*hub);
    auto controls = vellum::core::Dynamic::map();
    controls->set("device", std::string("gamepad"));
    auto tree = vellum::core::Dynamic::map();
    tree->set("controls", controls);
    // No start tutorial over the pad's battle.
    auto gameplay = vellum::core::Dynamic::map();
    gameplay->set("show_tutorials", std::string("never"));
    gameplay->set("show_dialogue", std::string("never"));
    tree->set("gameplay", gameplay);
    hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
    vellum::ui::GameInput::removeAllDevices();
    device = make<vellum::ui::GameInputDevice>("Pad", "Pad");
    device->addStandardControls();
    vellum::ui::GameInput::addDevice(device);
    press(XInputID::A);  // makes the pad the first active one
  }
  void TearDown() override {
    vellum::ui::GameInput::removeAllDevices();
    BattleScreenFixture::TearDown();
  }
  void press(int32_t control) {
    device->setControlValue(control, 1);
    step();
    device->setControlValue(control, 0);
    step();
  }
  // The battle with the finger on the summoning menu's first hero button.
  Ref<CountingBattle> openOnFirstHero() {
    auto s = openBattle();
    // The archers' tab open, as its hot key or a press on it opens it.
    if (s->charMenu()) s->charMenu()->onSelectClass("archer", std::nullopt, true);
    step();
    EXPECT_TRUE(s->usingGamepad);
    EXPECT_TRUE(s->cursor && s->cursor->visible);
    auto button = s->charMenu() ? s->charMenu()->charButton(0) : nullptr;
    EXPECT_TRUE(button);
    if (button) {
      EXPECT_TRUE(s->cursor->jumpTo(vellum::core::cast<kite::addons::ui::IKtUIWidget>(button)));
    }
    return s;
  }
  Ref<vellum::ui::GameInputDevice> device;
};

TEST_F(State_BattlePadTest, SelectChoosesAHeroTheDirectionsPickASquareAndSelectPlacesItThere) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->_battlefield);
  auto field = s->_battlefield;
  ASSERT_FALSE(field->_selectedChar);
  press(XInputID::A);
  step();
  Ref<Character> hero = field->_selectedChar;
  ASSERT_TRUE(hero) << "the pad's select pressed the hero button";
  EXPECT_FALSE(hero->get_onField());

  // Down a few rows, then right until the square is free ground.
  for (int i = 0; i < 3; ++i) press(XInputID::DPAD_DOWN);
  for (int i = 0; i < 30 && !field->isSquareLegal(field->_mouseSquareX, field->_mouseSquareY); ++i)
    press(XInputID::DPAD_RIGHT);
  const int32_t sx = field->_mouseSquareX, sy = field->_mouseSquareY;
  ASSERT_TRUE(field->isSquareLegal(sx, sy)) << sx << "," << sy;
  EXPECT_GE(sy, 2) << "each press moved one square, the first onto the field";
  EXPECT_EQ(field->_selectedChar, hero) << "the directions kept the choice";

  s->setMaxPSI(100, true);  // enough to summon
  press(XInputID::A);
  step();
  EXPECT_TRUE(hero->get_onField());
  Ref<DefenderSprite> placed;
  for (const auto& d : *s->_model->_defenders->members)
    if (d && d->character == hero) placed = d;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->squareX, sx);
  EXPECT_EQ(placed->squareY, sy);
}

// The hero's button may stand over the field's edge (the last column runs under the hero
// panel at some sizes): the aim's first direction from it still enters the field at its
// first square, so every size walks the same squares; the next ones walk on from there.
TEST_F(State_BattlePadTest, TheAimsFirstDirectionFromTheButtonEntersAtTheFirstSquare) {
  auto s = openOnFirstHero();
  auto field = s->_battlefield;
  auto button = s->charMenu() ? s->charMenu()->charButton(0) : nullptr;
  ASSERT_TRUE(field && button);
  // The button moved over square 5,4, as the field's edge lies under the panel.
  const auto over = field->getScreenPosFromSquareLoc(5.5, 4.5);
  const auto at = button->getScreenPosition();
  button->set_x(button->x + over->x - (at->x + button->get_width() * 0.5));
  button->set_y(button->y + over->y - (at->y + button->get_height() * 0.5));
  step();
  press(XInputID::A);
  step();
  ASSERT_TRUE(field->_selectedChar) << "A on the moved button chose the hero";
  ASSERT_EQ(field->_mouseSquareX, 5) << "the pointer on the button stands over the field";
  ASSERT_EQ(field->_mouseSquareY, 4);
  press(XInputID::DPAD_RIGHT);
  EXPECT_EQ(field->_mouseSquareX, 0);
  EXPECT_EQ(field->_mouseSquareY, 0);
  press(XInputID::DPAD_RIGHT);
  EXPECT_EQ(field->_mouseSquareX, 1);
  EXPECT_EQ(field->_mouseSquareY, 0);
}

TEST_F(State_BattlePadTest, CancelTakesTheChosenHeroBack) {
  auto s = openOnFirstHero();
  press(XInputID::A);
  step();
  ASSERT_TRUE(s->_battlefield->_selectedChar);
  press(XInputID::B);
  EXPECT_FALSE(s->_battlefield->_selectedChar);
  EXPECT_FALSE(s->subState) << "one step back, not the options";
}

// The finger is drawn over the field and the HUD. While a chosen spell is aimed the finger
// stands aside and each direction walks the pointer a square (onto the field from the HUD);
// B gives the spell up and the finger is back where it stood.
TEST_F(State_BattlePadTest, TheDirectionsAimAChosenSpellWithTheFingerAsideAndBBringsItBack) {
  auto s = openOnFirstHero();
  ASSERT_TRUE(s->_battlefield && s->_ui && s->cursor && s->_mcguffin);
  const auto& drawn = *s->members;
  auto place = [&](const vellum::core::Ref<kite::KtBasic>& member) {
    return std::find(drawn.begin(), drawn.end(), member) - drawn.begin();
  };
  EXPECT_GT(place(s->cursor), place(s->_ui)) << "the finger over the HUD";
  EXPECT_GT(place(s->cursor), place(s->_battlefield)) << "and over the field";

  const auto standsOn = s->cursor->getCurrentWidget();
  s->setMaxPSI(100, true);
  // The sample keeper has not learned the zap yet; a new game's has. Chosen as its button
  // chooses it (the pad's A on the button: the pad road).
  if (s->_mcguffin->getSkillLevel("attack", "zap") <= 0)
    s->_mcguffin->incrementSkillLevel("attack", "zap");
  s->enablePlaceSpellMode(1);
  step();
  auto field = s->_battlefield;
  ASSERT_TRUE(field->hasSelectedSpell());
  EXPECT_FALSE(s->cursor->visible) << "the pointer, not the finger, shows where A presses";

  press(XInputID::DPAD_DOWN);
  const int32_t x = field->_mouseSquareX, y = field->_mouseSquareY;
  EXPECT_GE(x, 0) << "the first step put the pointer on the field";
  EXPECT_GE(y, 0);
  press(XInputID::DPAD_DOWN);
  press(XInputID::DPAD_RIGHT);
  EXPECT_EQ(field->_mouseSquareX, x + 1);
  EXPECT_EQ(field->_mouseSquareY, y + 1);
  EXPECT_TRUE(field->hasSelectedSpell()) << "aiming kept the spell";
  EXPECT_FALSE(s->cursor->visible) << "the finger stayed aside";

  press(XInputID::B);
  step();
  EXPECT_FALSE(field->hasSelectedSpell());
  EXPECT_TRUE(s->cursor->visible);
  EXPECT_EQ(s->cursor->getCurrentWidget(), standsOn);
  EXPECT_FALSE(s->subState) << "one step back, not the options";
}

}  // namespace
}  // namespace com::corvanta::vexil::test
