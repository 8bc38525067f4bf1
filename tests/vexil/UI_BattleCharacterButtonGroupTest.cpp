/*
 * Checks how a button face places and updates its icon, level text and hot key text. The fixture
 * hands one set of members to a face and keeps references to them, so a test drives the face and
 * reads the effect on the members directly. Positions depend on the shared game height, which the
 * fixture sets to 600 before building the face and puts back afterwards.
 */
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtRect.h"
#include "vexil/LocaleHubFixture.h"

using com::corvanta::vexil::UI_BattleCharacterButtonGroup;
using kite::KtG;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A 64 × 80 face with a 48 × 48 icon and a hot key 20 pixels high, at a 600-pixel game.
class CharacterButtonFaceTest : public com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    LocaleHubFixture::SetUp();
    savedHeight = KtG::height;
    KtG::height = 600;
    icon = make<kite::KtSprite>();
    icon->width = 48;
    icon->height = 48;
    level = make<KtUIText>(0, 0, 64);
    hotKey = make<KtUIText>(0, 0, 64);
    hotKey->height = 20;
    face = make<UI_BattleCharacterButtonGroup>(icon, level, hotKey,
                                               make<kite::math::KtRect>(5, 5, 64, 80));
  }
  void TearDown() override {
    KtG::height = savedHeight;
    LocaleHubFixture::TearDown();
  }

  int32_t savedHeight = 0;
  Ref<kite::KtSprite> icon;
  Ref<KtUIText> level, hotKey;
  Ref<UI_BattleCharacterButtonGroup> face;
};

}  // namespace

TEST_F(CharacterButtonFaceTest, ConstructionStretchesTheTextsAcrossTheBoundary) {
  EXPECT_EQ(level->width, 64);
  EXPECT_EQ(hotKey->width, 64);
  EXPECT_EQ(level->y, 0);
  // 80 high less the hot key's own 20. The boundary's corner (5, 5) does not enter, as the level
  // text stays at 0.
  EXPECT_EQ(hotKey->y, 60);
}

TEST_F(CharacterButtonFaceTest, MembersAreLaidOutAbsolutelyAndNeverMovedTwice) {
  face->set_x(100);
  face->set_y(200);
  // Across, the icon is centred: 100 + (64 - 48) / 2 = 108. Down, it stands above the lower edge
  // by a padding of 2: 200 + 80 - 48 - 2 = 230.
  EXPECT_EQ(icon->x, 108);
  EXPECT_EQ(icon->y, 230);
  EXPECT_EQ(level->y, 199);
  EXPECT_EQ(level->x, 100);
  EXPECT_EQ(hotKey->y, 260);
  EXPECT_EQ(hotKey->x, 98);
  // Moving again lays out anew at the new place.
  face->set_x(10);
  face->set_y(20);
  EXPECT_EQ(icon->x, 18);
  EXPECT_EQ(icon->y, 50);
  EXPECT_EQ(level->y, 19);
  EXPECT_EQ(hotKey->x, 8);
  EXPECT_EQ(hotKey->y, 80);
}

TEST_F(CharacterButtonFaceTest, PaddingFollowsTheGameHeight) {
  KtG::height = 900;
  face->set_y(0);
  EXPECT_EQ(icon->y, 80 - 48 - 3);
  // The padding is 2 at 600, so 900 gives 3 and 720 gives 2.4, which ends as 2. A set_y must
  // follow the height change for it to show.
  KtG::height = 720;
  face->set_y(0);
  EXPECT_EQ(icon->y, 80 - 48 - 2);
}

TEST_F(CharacterButtonFaceTest, LevelHotKeyAndAlpha) {
  face->setLevel(7);
  EXPECT_EQ(level->text, "LV7");
  face->setHotKey("");
  EXPECT_EQ(hotKey->text, "");
  face->setHotKey("Q");
  EXPECT_EQ(hotKey->text, "Q");
  // Another alpha to start with shows that the face sets its members' alpha outright: multiplying
  // would leave 0.1.
  level->set_alpha(0.2);
  face->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(icon->alpha, 0.5);
  EXPECT_DOUBLE_EQ(level->alpha, 0.5);
  EXPECT_DOUBLE_EQ(hotKey->alpha, 0.5);
}

TEST_F(CharacterButtonFaceTest, AFaceWithoutIconStillPlacesItsTexts) {
  auto lv = make<KtUIText>(0, 0, 64);
  auto hk = make<KtUIText>(0, 0, 64);
  hk->height = 20;
  auto bare = make<UI_BattleCharacterButtonGroup>(nullptr, lv, hk,
                                                  make<kite::math::KtRect>(0, 0, 64, 80));
  bare->set_y(200);
  EXPECT_EQ(lv->y, 199);
  EXPECT_EQ(hk->y, 260);
  bare->destroy();
  EXPECT_EQ(bare->lvlText, nullptr);
}
