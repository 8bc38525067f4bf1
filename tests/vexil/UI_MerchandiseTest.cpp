// One shop row: its strict click area, its button label and modes, the pure special text and
// the heads of those who can use the item.
#include "vexil/ui/UI_Merchandise.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUISprite.h"
#include "vellum/text/TextField.h"
#include "vexil/ShopFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class UI_MerchandiseTest : public testing::ShopFixture {};

TEST_F(UI_MerchandiseTest, OnlyAPressStrictlyInsideTheFirstFourColumnsSelectsTheRow) {
  ASSERT_TRUE(open());
  auto row = shop->merchs[1];
  ASSERT_TRUE(row->visible);
  // The click area runs from the left of the first column to the right of the fourth, so the fifth
  // column lies outside it.
  EXPECT_EQ(row->min_x, row->col1->x);
  EXPECT_EQ(row->max_x, row->col4->x + row->col4->get_width());
  // Each edge case takes one coordinate from the edge and the other from the middle, so only the
  // edge under test can refuse the press.
  const double midX = (row->min_x + row->max_x) / 2, midY = (row->min_y + row->max_y) / 2;
  struct Case {
    std::string what;
    double x, y;
    bool selects;
  };
  for (const Case& c : {Case{"left edge", row->min_x, midY, false}, {"right edge", row->max_x, midY, false},
                        {"top edge", midX, row->min_y, false}, {"bottom edge", midX, row->max_y, false},
                        {"fifth column", row->col5->x + 5, midY, false},
                        {"just inside", row->min_x + 1, row->min_y + 1, true}}) {
    SCOPED_TRACE(c.what);
    // Cleared before each press, or a selection left by an earlier case could pass for a new one.
    shop->selectedMerch = nullptr;
    pressAt(c.x, c.y);
    EXPECT_EQ(shop->selectedMerch == row, c.selects);
  }
  // A hidden row takes no press.
  shop->selectedMerch = nullptr;
  row->set_visible(false);
  // The middle of the row is well inside the area, so only its being hidden can stop this press.
  pressAt(midX, midY);
  EXPECT_FALSE(shop->selectedMerch);
}

TEST_F(UI_MerchandiseTest, TheButtonLabelFollowsTheModeAndAnUnknownModeReadsUndefined) {
  ASSERT_TRUE(open());
  auto row = shop->merchs[0];
  struct Case {
    int mode;
    std::string label;
  };
  for (const Case& c : {Case{0, "Buy"}, {1, "Sell"}, {2, "Upgrade"}, {5, "Undefined"}}) {
    // select() reads the shop's mode when it is called, so the mode has to be set first. Mode 5
    // has no label of its own and falls to "Undefined".
    shop->shopMode = c.mode;
    row->select();
    EXPECT_EQ(row->btnBuy->getLabel()->text, c.label);
    EXPECT_TRUE(row->selected);
  }
  shop->shopMode = 1;
  row->select();
  EXPECT_EQ(row->get_currMode(), "can_afford");
  row->unselect();
  EXPECT_FALSE(row->btnBuy->visible);
  EXPECT_EQ(row->get_currMode(), "not_selected");
}

TEST_F(UI_MerchandiseTest, APureSpecialShowsItsTextUpToFiveLines) {
  ASSERT_TRUE(open());
  auto row = shop->merchs[0];
  for (int lines : {5, 6}) {
    SCOPED_TRACE(lines);
    std::string desc = "$MCG line";
    // The text starts with one line and the loop adds lines - 1 more, so 5 gives five lines in
    // all.
    for (int i = 1; i < lines; ++i) desc += "\nline";
    // An item with zero power and a description is shown as a pure special, with neither a power
    // text nor heads.
    auto it = make<Item>("$charm", desc, ItemClass::Weapon, "sword", 0.0, 10, 1, std::string("unique"));
    row->refresh(make<ShopListing>(it));
    auto special = vellum::core::cast<kite::addons::ui::KtUIText>(row->getAsset("special_description"));
    ASSERT_TRUE(special);
    EXPECT_EQ(row->get_currMode(), "pure_special");
    // Five lines still fit, and "$MCG" is replaced by the hero's name. The sixth line makes the
    // whole text give way to "...", not just its end.
    if (lines == 5)
      EXPECT_EQ(special->text.substr(0, 11), "keeper line");
    else
      EXPECT_EQ(special->text, "...");
    EXPECT_EQ(row->powerTxt->text, "");
    for (auto& h : row->headHolders) EXPECT_FALSE(h->visible);
  }
}

TEST_F(UI_MerchandiseTest, PowersAndPricesByMode) {
  ASSERT_TRUE(open());
  auto row = shop->merchs[0];
  auto it = make<Item>("$x", "", ItemClass::Weapon, "sword", 12.0, 120, 1);
  row->refresh(make<ShopListing>(it));
  EXPECT_EQ(row->powerTxt->text, "+12");
  EXPECT_EQ(row->priceText->text, "120");
  EXPECT_FALSE(row->skullHolder->visible);
  // Set before the refresh, which lays out the row for the current mode.
  shop->shopMode = UI_Shop::UPGRADE;
  auto better = make<Item>("$y", "", ItemClass::Weapon, "sword", 15.5, 2, 2);
  // The third argument is the item being replaced: its power 12 is the "before" text and the new
  // item's 15.5 the "after". Whole powers print without decimals.
  row->refresh(make<ShopListing>(better, nullptr, it));
  EXPECT_EQ(row->upgradeBeforeTxt->text, "12");
  EXPECT_EQ(row->upgradeAfterTxt->text, "15.5");
  EXPECT_FALSE(row->powerTxt->visible);
  EXPECT_EQ(row->get_currMode(), "upgrade");
  EXPECT_EQ(row->upgradeDescription->y, std::trunc(row->upgradeDescription->y));
}

TEST_F(UI_MerchandiseTest, CharactersComeByClassListThenTheHeroAndHiddenClassesAreLeftOut) {
  // The hidden class can wear the ring too, so its member is missing from the result only because
  // of isHidden.
  auto shade = makeClass("shade", {slot(ItemClass::Accessory, "ring")}, nullptr);
  shade->isHidden = true;
  hub->list_classes->push_back(shade);
  // Members join as knight, shade, berserker, knight. The results put both knights together, so
  // the order is that of the classes and, within a class, that of joining.
  auto k1 = member("knight", "k1");
  auto s = member("shade", "s");
  auto b = member("berserker", "b");
  auto k2 = member("knight", "k2");
  auto names = [](const std::vector<Ref<Character>>& cs) {
    std::vector<std::string> out;
    for (auto& c : cs) out.push_back(c->get_name());
    return out;
  };
  EXPECT_EQ(names(UI_Merchandise::getCharacters(ItemClass::Accessory, "ring")),
            (std::vector<std::string>{"sir k1", "sir k2", "keeper"}));
  EXPECT_EQ(names(UI_Merchandise::getCharacters(ItemClass::Weapon, "sword")),
            (std::vector<std::string>{"sir k1", "sir k2", "sir b"}));
  // Nobody has a slot for a dagger, which gives an empty list and no error.
  EXPECT_TRUE(UI_Merchandise::getCharacters(ItemClass::Weapon, "dagger").empty());
}

TEST_F(UI_MerchandiseTest, TwelveHeadsAtMostWithAMarkEach) {
  // Thirteen fitting members are one more than the row shows, and they join before the shop opens
  // and fills its rows.
  for (int i = 0; i < 13; ++i) member("knight", "k" + std::to_string(i));
  ASSERT_TRUE(open());
  int visible = 0;
  for (auto& h : shop->merchs[0]->headHolders) visible += h->visible ? 1 : 0;
  EXPECT_EQ(visible, 12);
  struct Case {
    double worn, power;
    std::string mark;
  };
  // The mark compares the item's power with what is worn: 3 over 0 is good, 2 under 5 is bad, and
  // equal powers, 0 and 0 included, get the plain icon.
  for (const Case& c : {Case{0, 3, "equip_good_icon"}, {0, 0, "equip_icon"}, {2, 2, "equip_icon"},
                        {5, 2, "equip_bad_icon"}})
    EXPECT_EQ(UI_Merchandise::markFor(c.worn, c.power), c.mark);
}

}  // namespace
}  // namespace com::corvanta::vexil
