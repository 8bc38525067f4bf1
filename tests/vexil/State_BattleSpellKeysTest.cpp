// The hero's spells cast through the battle screen's own input roads, end to end: the
// keyboard's spell key aims the spell through the hero panel, a click on the field casts it
// (purse, cooldown, bolt, damage).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellUpdater.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::events::MouseEvent;

class State_BattleSpellKeysTest : public test::BattleScreenFixture {
 protected:
  // The sample battle with the keeper knowing blink, zap and global, and a rat standing at
  // the square (6, 5).
  void open(bool paused = true) {
    keeper->skillLevels->attacks = {1, 1, 1, 0};
    s = openBattle<test::CountingBattle>();
    // Battle time stands still: the rat stays where it is put and nothing cools down.
    if (paused) s->changeTimeMult(0);
    step(3);
    field = s->_battlefield;
    ASSERT_TRUE(field);
    rat = s->_model->spawnEnemyManually("mire_rat", 1, "a");
    ASSERT_TRUE(rat);
    rat->endSpawn();
    moveTo(rat, 6, 5);
  }
  // The square the enemy stands on, as a teleport puts it there.
  static void moveTo(const Ref<EnemySprite>& e, int32_t x, int32_t y) {
    e->setTeleportLocation(x, y, true);
  }
  void press(int32_t code) {
    key("keyDown", code);
    step();
    key("keyUp", code);
    step();
  }
  // The pointer over the middle of a square, in stage pixels.
  void pointAt(int32_t x, int32_t y) {
    auto p = field->getMapLocInPixels(x + 0.5, y + 0.5);
    stage->setPointerPosition(p->x, p->y);
    step();
  }
  void click() {
    stage->dispatchEvent(*make<MouseEvent>(MouseEvent::MOUSE_DOWN, true, false));
    step();
    stage->dispatchEvent(*make<MouseEvent>(MouseEvent::MOUSE_UP, true, false));
    step();
  }
  size_t bolts(const std::string& id) {
    return size_t(std::count_if(field->_spells.begin(), field->_spells.end(),
                                [&](const auto& u) { return u && u->name == id; }));
  }
  Ref<test::CountingBattle> s;
  Ref<BattleField> field;
  Ref<EnemySprite> rat;
};

TEST_F(State_BattleSpellKeysTest, TheSpellKeyAimsThroughThePanelAndAClickOnTheFieldCastsIt) {
  open();
  s->maxPSI = 100;
  s->setPSI(100);
  const double hp = rat->health;
  press(kite::input::keyboard::KtKey::TWO);
  ASSERT_TRUE(field->_selectedSpell) << "the key aims the panel's button 1";
  EXPECT_EQ(field->_selectedSpell->str_id, "zap");
  const Ref<Spell> zap = field->_selectedSpell;
  EXPECT_TRUE(s->_mcguffinMenu->isSpellCooledDown(zap));
  pointAt(6, 5);
  ASSERT_EQ(field->_mouseSquareX, 6);
  ASSERT_EQ(field->_mouseSquareY, 5);
  click();
  EXPECT_DOUBLE_EQ(s->psi, 100 - zap->cost) << "paid from the purse";
  EXPECT_FALSE(s->_mcguffinMenu->isSpellCooledDown(zap)) << "cooling after the cast";
  EXPECT_GE(bolts("zap"), 1u) << "a bolt on the field";
  EXPECT_LT(rat->health, hp) << "the rat took the zap";
  // The spell stays aimed; while it cools a second click casts nothing.
  const double after = s->psi;
  click();
  EXPECT_DOUBLE_EQ(s->psi, after);
}

TEST_F(State_BattleSpellKeysTest, AKeyWithoutALearnedSpellOrPsiCastsNothing) {
  open();
  s->maxPSI = 100;
  s->setPSI(100);
  press(kite::input::keyboard::KtKey::FOUR);
  EXPECT_FALSE(field->_selectedSpell) << "surge is not learned";
  s->setPSI(1);
  press(kite::input::keyboard::KtKey::TWO);
  ASSERT_TRUE(field->_selectedSpell);
  const double hp = rat->health;
  pointAt(6, 5);
  click();
  EXPECT_DOUBLE_EQ(s->psi, 1) << "too little psi: nothing spent";
  EXPECT_EQ(bolts("zap"), 0u);
  EXPECT_DOUBLE_EQ(rat->health, hp);
}

// The pad's road: the UI cursor on "spell_0" and the pad's A press aim the spell as a click
// would.
TEST_F(State_BattleSpellKeysTest, APadPressWithTheCursorOnTheFirstSpellButtonAimsIt) {
  // Running: the cursor counts its press in the battle's time, so a paused battle would never
  // see the release.
  open(false);
  s->maxPSI = 100;
  s->setPSI(100);
  ScriptedPad pad([this] { step(); });
  step();
  using kite::input::gamepad::id::XInputID;
  // The pad takes the device at its first press (a stick's click, which does nothing here).
  pad.press(XInputID::LEFT_STICK_CLICK, 2, 2);
  ASSERT_TRUE(s->cursor);
  s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  ASSERT_FALSE(field->_selectedSpell);
  const auto& button = s->_mcguffinMenu->spellBtns[0];
  ASSERT_TRUE(button);
  ASSERT_TRUE(s->cursor->jumpTo(button));
  pad.press(XInputID::A, 2, 2);
  pad.unplug();
  ASSERT_TRUE(field->_selectedSpell) << "the press reached \"spell_0\"";
  EXPECT_EQ(field->_selectedSpell->str_id, "blink");
  EXPECT_DOUBLE_EQ(s->psi, 100) << "aimed, not cast";
}

// The exalt zap's chain over three rats of the sample battle, paused on its first phase.
TEST_F(State_BattleSpellKeysTest, AZapChainOverTheSampleBattlePicture) {
  // The field's own draws (its decor) as well as the bolts' come from the seeded source.
  kite::KtG::random->set_initialSeed(3);
  open();
  auto place = [&](int32_t x, int32_t y) {
    auto e = s->_model->spawnEnemyManually("mire_rat", 1, "a");
    e->endSpawn();
    moveTo(e, x, y);
    return e;
  };
  place(8, 3);
  place(10, 6);
  auto hero = field->getDefender(s->getMcguffin());
  ASSERT_TRUE(hero);
  auto exalt = s->getSpellByName("exalt", false, nullptr, 1);
  ASSERT_TRUE(exalt);
  kite::KtG::random->set_initialSeed(11);
  ASSERT_TRUE(s->castSpellZap(exalt, hero, nullptr, false));
  EXPECT_EQ(bolts("exalt"), 3u) << "one bolt a rat, hit to hit";
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  // The squares around the rats and the hero.
  const double x0 = std::min(5.0, hero->currLoc->x - 1), x1 = std::max(12.0, hero->currLoc->x + 1);
  const double y0 = std::min(2.0, hero->currLoc->y - 1), y1 = std::max(8.0, hero->currLoc->y + 1);
  auto from = field->getMapLocInPixels(std::max(0.0, x0), std::max(0.0, y0));
  auto to = field->getMapLocInPixels(x1, y1);
  const vellum::geom::Rectangle r(std::floor(from->x), std::floor(from->y),
                                  std::ceil(to->x - from->x), std::ceil(to->y - from->y));
  auto part = make<vellum::display::BitmapData>(int32_t(r.width), int32_t(r.height), false,
                                                0xFF000000u);
  part->copyPixels(*shot, r, vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*part, "tests/data/battle_zap.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
