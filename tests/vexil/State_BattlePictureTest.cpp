// The sample battle's screen in a few moments, against their reference pictures: the victory
// popup over the battlefield, the berserker placed and boosted with the psi bar lower, and the
// need-psi label of a hero the purse cannot pay for, the start tutorial over the battle, and
// the summoning panel down the right: its opening class, its hero card, its header after Back,
// the wave bar's "more" button and the result popup's cover over all of it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/text/TextField.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/BattleUnitsTestUtil.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/ui/UI_CharacterPreview.h"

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
    pinRandomSources();
    battle = openBattle();
    ASSERT_EQ(kite::KtG::get_state(), battle);
    kite::KtG::mouse->set_visible(false);
    step(30);
  }
  Ref<vellum::display::BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  static Ref<vellum::display::BitmapData> crop(const vellum::display::BitmapData& from,
                                                int32_t x, int32_t y, int32_t w, int32_t h) {
    auto part = make<vellum::display::BitmapData>(w, h, false, 0xFF000000u);
    part->copyPixels(from, vellum::geom::Rectangle(x, y, w, h), vellum::geom::Point(0, 0));
    return part;
  }
  Ref<test::CountingBattle> battle;
};

// The panel where the summoning menu stands (640, 40 in the 800 x 600 layout), as tall as
// the map beside it.
constexpr int32_t PANEL_X = 640, PANEL_Y = 40, PANEL_W = 160, PANEL_H = 384;

// The hero card as the pointer rests on the hero's button, after one Back took the pick
// away: the class the battle opened on, its name and cost over its buttons, and a card whose
// name and level share the line without meeting or leaving the panel.
TEST_F(State_BattlePictureTest, TheSummoningPanelKeepsItsClassHeaderAndFitsTheHeroCard) {
  auto menu = battle->charMenu();
  ASSERT_TRUE(menu && menu->_initialized);
  ASSERT_EQ(menu->_charTabMenu->get_selected_tab(), 0) << "open on the first class";
  // Past the achievement banner that slides over the top right for 4.5 s.
  step(300);
  menu->onSelectCharacter(0);
  step(2);
  ASSERT_TRUE(menu->onBack());
  menu->onPreviewCharacter(0);
  step(2);
  auto card = menu->characterPreview();
  ASSERT_TRUE(card && card->visible);
  EXPECT_TRUE(menu->_txtCharClass->visible);
  EXPECT_TRUE(menu->_txtPsiCost->visible);
  const auto& name = card->txt_name;
  const auto& level = card->txt_level;
  ASSERT_FALSE(name->text.empty());
  EXPECT_EQ(name->get_size(), level->get_size());
  EXPECT_LE(name->x + name->textField->get_textWidth(), level->x) << "the name ends before the level";
  EXPECT_LE(level->x + level->textField->get_textWidth(), PANEL_X + PANEL_W) << "inside the panel";
  EXPECT_TRUE(matchesGolden(*crop(*shot(), PANEL_X, PANEL_Y, PANEL_W, PANEL_H),
                            "tests/data/battle_summon_panel.png"));
  // The wave bar's "more" button at the top right, both of its lines inside it.
  EXPECT_TRUE(matchesGolden(*crop(*shot(), 760, 0, 40, 40), "tests/data/battle_wave_more.png"));
}

// The result popup's cover dims the summoning panel and the card on it as it dims the map: a
// panel drawn after the cover would keep its colours.
TEST_F(State_BattlePictureTest, TheResultPopupsCoverDimsTheSummoningPanelAndItsCard) {
  auto menu = battle->charMenu();
  ASSERT_TRUE(menu);
  menu->onPreviewCharacter(0);
  step(2);
  ASSERT_TRUE(menu->characterPreview()->visible);
  const auto before = shot();
  battle->onSignalBattle(std::string(enums::BattleSignal::DEFEAT), {});
  step(120);
  ASSERT_NE(cast<Popup_Confirmation>(battle->subState), nullptr);
  EXPECT_TRUE(menu->characterPreview()->visible);
  const auto after = shot();
  int32_t bright = 0, lit = 0;
  // Below the top 40 pixels, where an achievement banner may slide by over everything.
  for (int32_t y = PANEL_Y + 40; y < PANEL_Y + PANEL_H; ++y) {
    for (int32_t x = PANEL_X; x < PANEL_X + PANEL_W; ++x) {
      const uint32_t was = before->getPixel(x, y), is = after->getPixel(x, y);
      for (int32_t shift : {0, 8, 16}) {
        const int32_t a = (was >> shift) & 0xFF, b = (is >> shift) & 0xFF;
        if (a > 40) ++lit;
        if (a > 40 && b > a * 3 / 4) ++bright;
      }
    }
  }
  EXPECT_GT(lit, 1000) << "the panel and card draw something to dim";
  EXPECT_EQ(bright, 0) << "channels of the panel not dimmed by the cover";
}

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
