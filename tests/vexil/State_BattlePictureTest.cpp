// The sample battle's screen in a few moments, against their reference pictures: the victory
// popup over the battlefield, the berserker placed and boosted with the psi bar lower, and the
// need-psi label of a hero the purse cannot pay for, and the start tutorial over the battle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Random.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleField.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/BattleUnitsTestUtil.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "kite/math/KtPoint.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/ui/Popup_Confirmation.h"
#include "vexil/enums/BattleSignal.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

class State_BattlePictureTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The popup's button frame, which the program finds by its manifest id.
    const std::string stock = kite::addons::ui::KtUIAssets::IMG_BUTTON;
    std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/" + stock, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "make-content draws the stock button";
    library->entries[stock] = {"IMAGE", std::move(bytes), ""};
    if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
    // Defenders with their heroes' stats, until the hub's own factory builds them so.
    hub->factory_defender = make<test::RecordDefenders>();
    // The map's twinkles and the battle draw from these: the same pictures in any test order.
    seed = kite::KtG::random->get_currentSeed();
    kite::KtG::random->set_currentSeed(12345);
    vellum::core::Random::setSource([n = uint32_t{1}]() mutable {
      n = n * 1103515245u + 12345u;
      return (n >> 8) / 16777216.0;
    });
    battle = openBattle();
    ASSERT_EQ(kite::KtG::get_state(), battle);
    kite::KtG::mouse->set_visible(false);
    step(30);
  }
  void TearDown() override {
    BattleScreenFixture::TearDown();
    vellum::core::Random::setSource(nullptr);
    kite::KtG::random->set_currentSeed(seed);
  }
  Ref<vellum::display::BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  Ref<test::CountingBattle> battle;
  int32_t seed = 0;
};

TEST_F(State_BattlePictureTest, TheVictoryPopupStandsOverTheBattle) {
  battle->onSignalBattle(std::string(enums::BattleSignal::VICTORY), {});
  step(120);
  ASSERT_NE(cast<Popup_Confirmation>(battle->subState), nullptr);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/battle_victory.png"));
}

TEST_F(State_BattlePictureTest, TheBerserkerPlacedAndBoostedWithThePsiBarLower) {
  battle->setMaxPSI(100);
  const double full = battle->psi;
  battle->tryPlaceDefender(ox, 8, 3);
  auto defender = battle->_battlefield->getDefender(ox);
  ASSERT_NE(defender, nullptr);
  step();
  ASSERT_TRUE(battle->tryBoost(defender));
  EXPECT_EQ(defender->boost, 2);
  EXPECT_LT(battle->psi, full);
  battle->onSelectDefender(nullptr);
  step(30);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/battle_placed_boosted.png"));
}

// The label says it on one line beside the red ghost, also on the map's last column, where it
// stays on the map rather than over the panel.
TEST_F(State_BattlePictureTest, TheNeedPsiLabelIsOneLineOnTheSquareAndStaysOnTheMap) {
  const auto field = battle->_battlefield;
  battle->setPSI(ox->class_ptr->cost_summon - 1);
  battle->onSelectCharacter(ox);
  step();
  const auto label = field->_needPSI;
  for (const int32_t column : {field->widthInSquares - 1, 6}) {
    auto p = field->getMapLocInPixels(column + 0.5, 2.5);
    stage->setPointerPosition(p->x, p->y);
    step(2);
    ASSERT_TRUE(label->visible) << column;
    const double oneLine = label->get_height();
    EXPECT_GT(label->get_width(), field->squareWidth) << "the text, not the square, sets the width";
    EXPECT_LE(label->x + label->get_width(), field->get_x() + field->get_widthInPixels()) << column;
    EXPECT_EQ(label->y, field->get_y() + 2 * field->squareHeight);
    EXPECT_LT(oneLine, 1.5 * field->squareHeight) << "one line";
  }
  EXPECT_EQ(label->x, field->get_x() + 6 * field->squareWidth);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/battle_need_psi.png"));
}

TEST_F(State_BattlePictureTest, TheStartTutorialStandsOverTheBattle) {
  // The sample map's start tutorial, as a player with the default options meets it.
  showTutorials("default");
  battle = openBattle();
  ASSERT_EQ(kite::KtG::get_state(), battle);
  step(30);
  ASSERT_NE(cast<Popup_Tutorial>(battle->subState), nullptr);
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/battle_tutorial.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
