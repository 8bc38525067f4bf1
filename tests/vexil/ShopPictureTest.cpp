// The shop panel in buy mode with a barter good and a selected row, and the quick-equip popup,
// headless, against their reference pictures.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/KtGame.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/ShopFixture.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/UI_TownSecret.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class ShopPictureTest : public testing::ShopFixture {};

TEST_F(ShopPictureTest, BuyModeWithABarterGoodAndASelectedRowThenThePopup) {
  member("knight", "k");
  member("berserker", "b");
  (*town->list_items)["weapon"]->front()->b = "1,2,4,3";
  // The party holds two herbs while the barter sword 4 costs three, so the picture has a price
  // that is one herb out of reach. The stock must be in place before `open` builds the screen.
  hub->party_data->gold = 25;
  for (int i = 0; i < 2; ++i) own(ItemClass::NonEquip, "herb", 1);
  own(ItemClass::Weapon, "sword", 1);
  ASSERT_TRUE(open());
  shop->selectMerchandise(shop->merchs[1]);
  // A visible software mouse would be drawn into the picture, so it is hidden before the steps
  // that lead to the shot.
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/shop_buy_barter.png"));

  click("shop_btn_buy");
  pointer.step();
  pointer.step();
  // Buying opens the popup as the screen's substate; the cast gives null for any other state,
  // which stops the test before `popup` is used.
  auto popup = vellum::core::cast<Popup_QuickEquip>(screen->subState);
  ASSERT_TRUE(popup);
  popup->onClickButton(popup->equipButtons[0]);
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  auto shot2 = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot2->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot2, "tests/data/shop_quick_equip.png"));
}

// The sample market's picture behind the town's own mode (three shop buttons, recruit, talk
// with its marker over it), then the secret panel lit after a solved code.
TEST_F(ShopPictureTest, TheTownWithThreeButtonsAndTheMarkerThenTheLitSecretPanel) {
  auto progress = make<GameProgress>();
  hub->gameProgress_normal = progress;
  hub->party_data->gold = 1000;
  town->background = "Ford_Market";
  TownEntry::addTo(town->list_items, "armor", "helm", "1");
  TownEntry::addTo(town->list_items, "accessory", "ring", "1");
  town->list_classes->push_back("berserker");
  town->list_cutscenes->push_back("harrow_town");
  progress->unlockTownCutscene("mill", "harrow_town");
  town->secretData = R"(<secret ui="ui/secret_ford_market">)"
                     R"(<code id="p" input="arrows" sequence="ud" reward="x"/></secret>)";
  // Built here rather than through `open`, whose `onItem(0)` would leave the town's own mode for
  // the weapon class. Progress, lists and secret data are set first, since the screen is built
  // from them.
  screen = make<State_Town>("mill");
  kite::KtG::switchState(screen);
  kite::KtG::mouse->set_visible(false);
  for (int i = 0; i < 3; ++i) pointer.step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_state_town.png"));
  ASSERT_TRUE(screen->secret);
  // The code's sequence is "ud", so "up" must come before "down"; the second call completes it.
  screen->secret->checkCodes("arrows", "up");
  screen->secret->checkCodes("arrows", "down");
  pointer.step();
  // A new bitmap keeps the lit panel from being drawn over the first shot.
  auto lit = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  lit->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*lit, "tests/data/town_secret.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
