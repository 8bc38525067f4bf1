// The sample battle's screen in two moments, against their reference pictures: the victory
// popup over the battlefield, and the berserker placed and boosted with the psi bar lower.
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
#include "vexil/effects/Factory_Effect.h"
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

}  // namespace
}  // namespace com::corvanta::vexil
