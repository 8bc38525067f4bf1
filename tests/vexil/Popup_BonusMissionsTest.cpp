// The bonus missions list: its rows locked by the stars of their colour, the header icons of
// the colours in use, the plus pass's list, the select of a row (mouse and pad) opening the
// mission's preview over the list, and its picture.
#include "vexil/app/StateError.h"
#include "vexil/screens/Popup_BonusMissions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Error.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/ui/Popup_BonusMissions_Row.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class Popup_BonusMissionsTest : public testing::MapPreviewFixture {
 protected:
  static Ref<BonusData> mission(const std::string& id, const std::string& color, int32_t stars) {
    auto b = make<BonusData>();
    b->id = id;
    b->title = "$BONUS_FORD_SWEEP";
    b->star_color = color;
    b->min_stars = stars;
    b->reward_feats = ArrayStringPair::_new();
    b->rewards = std::make_shared<BonusData::Rewards>();
    b->rewards_earned = std::make_shared<std::vector<int32_t>>();
    return b;
  }
  // The list over these missions with these totals.
  Ref<Popup_BonusMissions> openList(std::vector<Ref<BonusData>> missions, int32_t blue,
                                    int32_t gold, bool plus = false) {
    auto list = std::make_shared<IndexData::Bonuses>(std::move(missions));
    (plus ? hub->index->_bonuses_plus : hub->index->_bonuses) = list;
    auto popup = make<Popup_BonusMissions>();
    popup->starsBlue = blue;
    popup->starsGold = gold;
    overworld->openSubState(popup);
    step();
    return popup;
  }
  static bool shown(const Ref<Popup_BonusMissions>& p, const char* name) {
    return p->_ui->getAsset(name)->visible;
  }
};

TEST_F(Popup_BonusMissionsTest, ARowIsLockedWhileItsColoursTotalIsBelowItsNeed) {
  auto p = openList({mission("a", "blue", 7), mission("b", "blue", 8), mission("c", "gold", 7),
                     mission("d", "gold", 8)},
                    7, 7);
  ASSERT_EQ(p->rows.size(), 4u);
  const bool locked[] = {false, true, false, true};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(p->rows[i]->bonus->id);
    EXPECT_EQ(p->rows[i]->btnLocked->visible, locked[i]);
    EXPECT_EQ(p->rows[i]->btnSelect->visible, !locked[i]);
    EXPECT_EQ(p->rows[i]->txtChallengeLocked->visible, locked[i]);
    EXPECT_EQ(p->rows[i]->txtStarsCount->visible, !locked[i]);
  }
  // A locked row shows the same title and count in its locked texts; its button is inactive.
  const auto& row = p->rows[1];
  EXPECT_EQ(row->txtChallengeLocked->text, "Clean Sweep");
  EXPECT_EQ(row->txtStarsCountLocked->text, ": 8");
  EXPECT_FALSE(row->btnLocked->active);
  EXPECT_TRUE(row->starBlue->visible);
  EXPECT_FALSE(row->starGold->visible);
  // Rows 40 pixels apart at 600 from the body region down.
  const auto body = p->_ui->getAsset("reg_body");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p->rows[i]->y, std::trunc(body->y + 40.0 * i));
  EXPECT_EQ(p->_ui->getKtText("blue_stars_text")->text, ": 7");
}

TEST_F(Popup_BonusMissionsTest, OnlyTheColoursInUseShowTheirHeaderIcon) {
  auto p = openList({mission("a", "blue", 1)}, 3, 2);
  EXPECT_FALSE(shown(p, "gold_stars_icon"));
  EXPECT_FALSE(shown(p, "gold_stars_text"));
  EXPECT_TRUE(shown(p, "blue_stars_icon"));
  EXPECT_TRUE(shown(p, "blue_stars_text"));
  // The blue one became the world map's star, at the old icon's height.
  EXPECT_NE(std::dynamic_pointer_cast<kite::addons::ui::KtUISprite>(p->_ui->getAsset("blue_stars_icon")),
            nullptr);
  EXPECT_EQ(p->_ui->getAsset("blue_stars_icon")->get_height(), 16);
}

TEST_F(Popup_BonusMissionsTest, TheTotalsAreTheWorldMapsCountCutToWholeStars) {
  story().setPearlProgress("thorn_weir", "easy", "perfect");
  story().setPearlProgress("thorn_weir", "casual", "pass");
  const auto totals = State_Overworld::countStars();
  auto p = make<Popup_BonusMissions>();
  EXPECT_EQ(p->starsBlue, int32_t(totals->x));
  EXPECT_EQ(p->starsGold, int32_t(totals->y));
}

// The list cannot be built: the error screen tells it, and the run goes on.
TEST_F(Popup_BonusMissionsTest, AnUnknownStarColourIsToldOnTheErrorScreenNamingTheMission) {
  openList({mission("odd_one", "silver", 0)}, 0, 0);
  Ref<StateError> shown;
  for (int i = 0; i < 120 && !shown; ++i) {
    step();
    shown = vellum::core::cast<StateError>(kite::KtG::get_state());
  }
  ASSERT_TRUE(shown && shown->error);
  EXPECT_NE(shown->error->message().find("\"odd_one\": unknown star color"), std::string::npos)
      << shown->error->message();
}

TEST_F(Popup_BonusMissionsTest, ThePlusPassListsItsOwnMissions) {
  hub->index->_bonuses = std::make_shared<IndexData::Bonuses>(
      std::vector<Ref<BonusData>>{mission("first", "blue", 0)});
  hub->PLAY_PLUS = true;
  auto p = openList({mission("plus_a", "gold", 1), mission("plus_b", "gold", 9)}, 0, 1, true);
  ASSERT_EQ(p->rows.size(), 2u);
  EXPECT_EQ(p->rows[0]->bonus->id, "plus_a");
  EXPECT_TRUE(p->rows[0]->btnSelect->visible);
  EXPECT_FALSE(p->rows[1]->btnSelect->visible);
  hub->PLAY_PLUS = false;
}

TEST_F(Popup_BonusMissionsTest, APadPressOnAnOpenRowOpensItsPreviewAndOnALockedRowNothing) {
  hub->options->set("controls.device", Dynamic("gamepad"));
  auto p = openList({mission("ford_sweep", "blue", 0), mission("weir_night", "gold", 3)}, 0, 0);
  for (int i = 0; i < 10; ++i) step();
  auto press = [&](const Ref<kite::addons::ui::KtUIButton>& button) {
    const bool there = p->cursor->jumpTo(std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
        std::static_pointer_cast<vellum::core::Object>(button)));
    if (!there) return false;
    p->cursor->_doPress();
    step();
    p->cursor->_doRelease();
    for (int i = 0; i < 3; ++i) step();
    return true;
  };
  // The locked row's button is not the cursor's to press; pressing where it is opens nothing.
  press(p->rows[1]->btnLocked);
  EXPECT_EQ(p->subState, nullptr);
  ASSERT_TRUE(press(p->rows[0]->btnSelect));
  auto preview = vellum::core::cast<Popup_MapPreview>(p->subState);
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isBonus);
  EXPECT_EQ(preview->_bonusData->bonus->id, "ford_sweep");
  // Its panel's right and top edges at the list's "preview" region.
  const auto region = p->_ui->getAsset("preview");
  const auto back = preview->_ui->getAsset("back");
  EXPECT_EQ(back->x + back->get_width(), region->x + region->get_width());
  EXPECT_EQ(back->y, region->y);
}

TEST_F(Popup_BonusMissionsTest, SelectingAgainReplacesTheOpenPreview) {
  auto p = openList({mission("ford_sweep", "blue", 0), mission("weir_night", "gold", 0)}, 0, 0);
  p->selectRowWithButton(p->rows[0]->btnSelect);
  for (int i = 0; i < 3; ++i) step();
  const auto first = p->subState;
  ASSERT_NE(first, nullptr);
  p->selectRowWithButton(p->rows[1]->btnSelect);
  for (int i = 0; i < 3; ++i) step();
  auto preview = vellum::core::cast<Popup_MapPreview>(p->subState);
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(p->subState, first);
  EXPECT_EQ(preview->_bonusData->bonus->id, "weir_night");
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("close")}));
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(overworld->subState, nullptr);
}

// The pad's cancel (and so the keyboard's Back, which is that action) closes the list as its
// close button does.
TEST_F(Popup_BonusMissionsTest, ThePadsCancelClosesTheList) {
  auto p = openList({mission("ford_sweep", "blue", 0)}, 0, 0);
  for (int i = 0; i < 3; ++i) step();
  ASSERT_TRUE(p->aCancel) << "the dialog binds the menu actions";
  p->onActionDigital(*p->aCancel);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(overworld->subState, nullptr);
}

TEST_F(Popup_BonusMissionsTest, PictureOfTheListWithABonusPreviewOverIt) {
  // The sample's missions: Clean Sweep open, Weir by Night waiting for three gold stars.
  hub->index->init();
  auto p = make<Popup_BonusMissions>();
  overworld->openSubState(p);
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 20; ++i) step();
  ASSERT_EQ(p->rows.size(), 2u);
  p->selectRowWithButton(p->rows[0]->btnSelect);
  for (int i = 0; i < 40; ++i) step();
  KtG::mouse->set_visible(false);
  step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/popup_bonus_missions.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
