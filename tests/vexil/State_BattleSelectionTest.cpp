// The battle's selections of enemy, defender and hero with the panels they bring forward, and
// the battle signal's result popup on the sample map.
#include <gtest/gtest.h>

#include <string>

#include "vellum/geom/Rectangle.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

class State_BattleSelectionTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    battle = openBattle();
    ASSERT_EQ(kite::KtG::get_state(), battle);
  }
  // The dialog the battle shows after a step; none without one.
  Ref<Popup_Confirmation> shownPopup() {
    step();
    return cast<Popup_Confirmation>(battle->subState);
  }
  void signal(std::string_view name) { battle->onSignalBattle(std::string(name), {}); }
  Ref<test::CountingBattle> battle;
};

// The selected defender's panel hangs down the right-hand column past the map, its stats below
// the recall button: every speed button stands clear of it (the 8x and 16x ones were under it).
TEST_F(State_BattleSelectionTest, TheSpeedButtonsStandClearOfTheSelectedDefendersPanel) {
  auto defender = battle->_model->placeDefender(ox, nullptr, 8, 3, false);
  ASSERT_NE(defender, nullptr);
  battle->onSelectDefender(defender);
  step();
  const auto& panel = battle->_battleDefMenu;
  ASSERT_TRUE(panel && panel->visible);
  const vellum::geom::Rectangle shown(panel->x, panel->y, panel->get_width(), panel->get_height());
  for (int32_t i = 0; i <= 7; ++i) {
    auto button = battle->_layout->getAsset("time_" + std::to_string(i), true);
    ASSERT_TRUE(button) << i;
    const vellum::geom::Rectangle at(button->x, button->y, button->get_width(), button->get_height());
    EXPECT_FALSE(shown.intersects(at)) << "time_" << i << " at " << at.x << "," << at.y;
  }
}

TEST_F(State_BattleSelectionTest, AnEnemyHidesTheDefenderPanelButKeepsTheDefenderSelected) {
  auto defender = battle->_model->placeDefender(ox, nullptr, 8, 3, false);
  ASSERT_NE(defender, nullptr);
  battle->onSelectDefender(defender);
  EXPECT_EQ(battle->_selectedDefender, defender);
  EXPECT_TRUE(defender->isSelected);
  EXPECT_GE(battle->select_def_index, 0);

  auto enemy = make<EnemySprite>();
  battle->onSelectEnemy(enemy);
  EXPECT_TRUE(enemy->isSelected);
  EXPECT_EQ(battle->_selectedDefender, defender) << "kept";
  battle->onSelectEnemy(nullptr);
  EXPECT_FALSE(enemy->isSelected);
  EXPECT_EQ(battle->_selectedEnemy, nullptr);

  // A defender the model does not list is selected at -1; none clears the selection.
  auto stranger = make<DefenderSprite>();
  battle->onSelectDefender(stranger);
  EXPECT_EQ(battle->select_def_index, -1);
  EXPECT_FALSE(defender->isSelected);
  battle->onSelectDefender(nullptr);
  EXPECT_EQ(battle->_selectedDefender, nullptr);
  EXPECT_FALSE(stranger->isSelected);
}

TEST_F(State_BattleSelectionTest, AHeroIsSelectedOnceAndDeselectedByASecondClick) {
  battle->onSelectCharacter(ox);
  EXPECT_TRUE(battle->charJustSelected);
  EXPECT_EQ(battle->_battlefield->_selectedChar, ox);
  battle->onSelectCharacter(ox);
  EXPECT_EQ(battle->_battlefield->_selectedChar, nullptr) << "the second click deselects";

  // A hero on the field or cooling down only counts as just selected.
  battle->charJustSelected = false;
  bow1->set_onField(true);
  battle->onSelectCharacter(bow1);
  EXPECT_TRUE(battle->charJustSelected);
  EXPECT_EQ(battle->_battlefield->_selectedChar, nullptr);
  bow2->cooling_down = true;
  battle->onSelectCharacter(bow2);
  EXPECT_EQ(battle->_battlefield->_selectedChar, nullptr);
}

TEST_F(State_BattleSelectionTest, LosingPerfectThenWinningOpensAPassedVictoryPopup) {
  signal(enums::BattleSignal::LOSE_PERFECT);
  EXPECT_EQ(shownPopup(), nullptr) << "no popup of its own";
  signal(enums::BattleSignal::VICTORY);
  EXPECT_TRUE(battle->battleWon);
  EXPECT_FALSE(battle->battlePerfect);
  auto popup = shownPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_event_code, "victory");
  EXPECT_EQ(popup->_affirm_code, "ok");
  EXPECT_EQ(popup->_bkgAlpha, 0.5);
  const auto text = EnemyTexts::getBattleStatusText("pass", {keeper->get_name()});
  EXPECT_EQ(popup->_title, text.title);
  EXPECT_EQ(popup->_body, text.description);
  auto status = battle->getMcguffinStatus(battle->battleWon, battle->battlePerfect);
  EXPECT_EQ(status->at(0).asMap()->get("status").as<int32_t>(), 1);
}

TEST_F(State_BattleSelectionTest, ADefeatAfterACashOutOpensNoPopupAndOtherSignalsNothing) {
  signal("something_else");
  EXPECT_FALSE(battle->battleOver);
  battle->cashedOut = true;
  signal(enums::BattleSignal::DEFEAT);
  EXPECT_FALSE(battle->battleWon);
  EXPECT_FALSE(battle->battlePerfect);
  EXPECT_EQ(shownPopup(), nullptr);
  EXPECT_TRUE(battle->pendingSubStates.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
