#include "vexil/UI_StatTextIcon.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "kite/util/KtTimer.h"
#include "GoldenImage.h"
#include "kite/math/KtRect.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/UI_BattleCharacterButtonGroup.h"
#include "vellum/text/TextFormat.h"
#include "vexil/GraphicStyleData.h"
#include "vexil/Item.h"
#include "vexil/ItemIndex.h"
#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/StatBucket.h"

using com::corvanta::vexil::Main;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::StatBucket;
using com::corvanta::vexil::UI_StatTextIcon;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A running game whose state is a UI state, over a hub with the English locale and one stat.
class StatRowTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    loom::Assets::initialize();
    saved = Main::OMNI;
    Main::OMNI = make<OmniData>();
    Main::OMNI->LOCALE_DATA = make<com::corvanta::vexil::LexiconEx>();
    Main::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
    Main::OMNI->list_stats = std::make_shared<std::vector<Ref<StatBucket>>>();
    Main::OMNI->list_stats->push_back(make<StatBucket>("attack", true, "$MISC_ATTACK"));
    start();
    frame(0);
    screen = make<kite::addons::ui::testing::RecordingUIState>();
    kite::KtG::switchState(screen);
    frame(17);
  }
  void TearDown() override {
    screen = nullptr;
    Main::OMNI = saved;
    GameFixture::TearDown();
  }

  Ref<UI_StatTextIcon> row(double height = 16, const std::string& stat = "attack",
                           const std::string& tooltip = std::string()) {
    auto text = make<KtUIText>(0, 0, 80, std::string(), 12);
    auto r = make<UI_StatTextIcon>(4, 6, height, text, stat, 0, tooltip);
    screen->add(r);
    return r;
  }
  void useItems() {
    Main::OMNI->GRAPHICS = make<com::corvanta::vexil::GraphicStyleData>();
    for (auto [id, h] : {std::pair{"item", 24}, {"item_hd", 64}, {"item_big", 48},
                         {"item_big_hd", 128}})
      Main::OMNI->GRAPHICS->addHeight(id, h);
    Main::OMNI->itemIndex = make<com::corvanta::vexil::ItemIndex>();
  }
  const kite::addons::ui::KtUITooltipEntry* entryOf(const Ref<UI_StatTextIcon>& r) {
    for (const auto& e : screen->tooltips->list)
      if (e.btn.lock() == r->_ttBtn) return &e;
    return nullptr;
  }

  Ref<OmniData> saved;
  Ref<kite::addons::ui::testing::RecordingUIState> screen;
};

}  // namespace

TEST_F(StatRowTest, AFreshRowIsEmptyUntilAnAmountIsSet) {
  auto r = row();
  EXPECT_EQ(r->get_text(), "");
  r->set_amount(12);
  EXPECT_EQ(r->get_text(), "12");
}

TEST_F(StatRowTest, IconHeightIsEven) {
  EXPECT_EQ(row(17)->_height, 16);
  EXPECT_EQ(row(16)->_height, 16);
  EXPECT_EQ(row(9.9)->_height, 8);
}

TEST_F(StatRowTest, TextStartsAtTheIconsRightEdgeAndRoundingTruncates) {
  auto r = row();
  const double slot = std::max(16.0, r->_icon->width);
  r->set_x(10.7);
  r->set_y(-3.5);
  r->round();
  EXPECT_EQ(r->x, 10);
  EXPECT_EQ(r->y, -3);
  EXPECT_EQ(r->_icon->x, std::trunc(10 + (slot - r->_icon->width) * 0.5));
  EXPECT_EQ(r->_text->x, r->_icon->x + r->_icon->width);
  EXPECT_EQ(r->_text->y, -3);
}

TEST_F(StatRowTest, BonusAndPenaltyAreColouredOnlyInTheirPart) {
  auto r = row();
  r->set_amount(10);
  EXPECT_EQ(r->_bonusFormat, nullptr);
  r->set_bonus(2);
  EXPECT_EQ(r->get_text(), "10+2");
  ASSERT_NE(r->_bonusFormat, nullptr);
  EXPECT_EQ(r->_bonusFormat->format->format->color.value_or(0), 0xFF00FF00u);
  r->set_bonus(-3);
  EXPECT_EQ(r->get_text(), "10-3");
  ASSERT_NE(r->_penaltyFormat, nullptr);
  EXPECT_EQ(r->_penaltyFormat->format->format->color.value_or(0), 0xFFFF0000u);
  r->set_bonus(0);
  EXPECT_EQ(r->get_text(), "10");
}

TEST_F(StatRowTest, TooltipOfAStatWithoutDescriptionSplitsTheGivenText) {
  auto r = row(16, "spell", "Title line\nBody line");
  ASSERT_NE(r->_ttBtn, nullptr);
  auto e = entryOf(r);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->data->title.value_or(""), "Title line");
  EXPECT_EQ(e->data->body.value_or(""), "Body line");
  EXPECT_EQ(r->_ttBtn->height, r->_icon->height);
  // A stat with a description takes its first line as title; a given text replaces the body.
  auto a = row(16, "attack", "Plain body");
  auto ea = entryOf(a);
  ASSERT_NE(ea, nullptr);
  EXPECT_EQ(ea->data->body.value_or(""), "Plain body");
  EXPECT_FALSE(ea->data->title.value_or("").empty());
}

TEST_F(StatRowTest, ARowGoneBeforeItsDelayedRefreshIsSkipped) {
  ASSERT_NE(kite::util::KtTimer::manager, nullptr);
  auto r = row();
  screen->remove(r);
  r->destroy();
  r = nullptr;
  frame(17);
  frame(17);
  SUCCEED();
}

TEST_F(StatRowTest, RowsAndFacesLookAsTheyShould) {
  stage->setStageSize(800, 600);
  auto plain = row();
  plain->set_amount(12);
  auto up = row();
  up->set_amount(10);
  up->set_bonus(4);
  auto down = row();
  down->set_amount(9);
  down->set_bonus(-2);

  double y = 10;
  for (const auto& r : {plain, up, down}) {
    r->set_x(10);
    r->set_y(y);
    r->round();
    y += 20;
  }
  // The item icon is placed when set, after the row stands where it shows.
  useItems();
  down->setBonusItem(make<com::corvanta::vexil::Item>(
      "Ring", "", com::corvanta::vexil::enums::ItemClass::Accessory, "ring", 1, 1, 1));
  double fx = 120;
  for (int level : {3, 12}) {
    auto icon = make<kite::KtSprite>();
    icon->makeGraphic(40, 40, level == 3 ? 0xFF3366CCu : 0xFFCC6633u);
    auto lv = make<KtUIText>(0, 0, 64, std::string(), 10);
    auto hk = make<KtUIText>(0, 0, 64, std::string(), 10);
    hk->set_color(0xFFFF00);
    auto face = make<com::corvanta::vexil::UI_BattleCharacterButtonGroup>(
        icon, lv, hk, make<kite::math::KtRect>(0, 0, 64, 80));
    face->setLevel(level);
    face->setHotKey(level == 3 ? "Q" : "W");
    face->set_x(fx);
    face->set_y(10);
    screen->add(face);
    fx += 72;
  }
  for (int i = 0; i < 3; ++i) frame(17);
  auto shot = make<vellum::display::BitmapData>(280, 100, false, 0xFF202020u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/stat-rows.png", 2));
}

TEST_F(StatRowTest, TheMouseRestingOnARowOpensItsTooltip) {
  auto r = row();
  r->set_amount(12);
  r->set_x(100);
  r->set_y(100);
  r->round();
  r->updateTooltip();
  stage->setPointerPosition(300, 300);
  frame(17);
  EXPECT_FALSE(screen->tooltips->isVisible());
  stage->setPointerPosition(r->_icon->x + 4, r->_icon->y + 4);
  for (int i = 0; i < 20; ++i) frame(17);
  EXPECT_TRUE(screen->tooltips->isVisible());
  ASSERT_GE(screen->tooltips->current, 0);
  EXPECT_EQ(screen->tooltips->list[screen->tooltips->current].btn.lock(), r->_ttBtn);
}

TEST_F(StatRowTest, TheBonusItemFollowsTheTextCentredOnTheIcon) {
  useItems();
  auto r = row();
  r->set_amount(10);
  r->set_bonus(2);
  r->setBonusItem(nullptr);
  EXPECT_EQ(r->_itemIcon, nullptr);
  r->setBonusItem(make<com::corvanta::vexil::Item>(
      "Ring", "", com::corvanta::vexil::enums::ItemClass::Accessory, "ring", 1, 1, 1));
  ASSERT_NE(r->_itemIcon, nullptr);
  EXPECT_TRUE(r->_itemIcon->visible);
  EXPECT_GT(r->_itemIcon->x, r->_text->x);
  EXPECT_EQ(r->_itemIcon->y,
            std::floor(r->_icon->y + (r->_icon->height - r->_itemIcon->height) * 0.5));
  r->setBonusItem(nullptr);
  EXPECT_FALSE(r->_itemIcon->visible);
}
