// Location sigils, and the square-scale and scaled-bitmap helpers they and the features use.
#include <gtest/gtest.h>

#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vexil/MapFixture.h"
#include "vexil/battle/BattleFieldUtility.h"
#include "vexil/data/SquareScale.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using B = BattleFieldUtility;
using kite::addons::ui::KtUISprite;
using vellum::core::make;
using vellum::core::Ref;

// Checks the location sprites drawn on a battle map, then the arithmetic and bitmap caching that
// scaled art rests on. The first test keeps one sprite list across its fetches, so each step
// depends on the sprites left by earlier ones. The scaling tests lean on shared state too: one
// sets the tile height in the hub's graphics, the other reads stored results back from the global
// bitmap store. SetUp registers the sigil sheet at 320 by 128 after the base fixture is up, and
// the pixel widths expected below follow from that size.
class BattleFieldUtilitySigilTest : public test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    addSheet(B::SIGIL_SHEET, 320, 128);
  }
};

TEST_F(BattleFieldUtilitySigilTest, OneSpriteALocationFramedByNameAndKind) {
  std::vector<Ref<KtUISprite>> sigils;
  auto b = make<MapLoc>(2, 3, MapLoc::START, "b");
  auto s = B::fetchSigil(b, 48, 40, &sigils, 10, 20);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "start_b");
  EXPECT_EQ(s->animation->frameIndex, 1);
  EXPECT_EQ(s->frameWidth, 48);
  // The frame is square on the first size, 48, although 40 is passed as the second; the 40 only
  // spaces the rows, giving y = 40 * 3 + 20 = 140.
  EXPECT_EQ(s->frameHeight, 48);
  EXPECT_DOUBLE_EQ(s->x, 48 * 2 + 10);
  EXPECT_DOUBLE_EQ(s->y, 40 * 3 + 20);
  b->x = 5;
  EXPECT_EQ(B::fetchSigil(b, 48, 40, &sigils), s);
  EXPECT_DOUBLE_EQ(s->x, 48 * 5) << "moved on every call";
  EXPECT_EQ(sigils.size(), 1u);

  auto c = B::fetchSigil(make<MapLoc>(0, 0, MapLoc::END, "c"), 48, 48, &sigils);
  EXPECT_EQ(c->name, "end_c");
  EXPECT_EQ(c->animation->frameIndex, 7);
  auto other = B::fetchSigil(make<MapLoc>(0, 0, MapLoc::END, "zz"), 48, 48, &sigils);
  // A name with no frame of its own still gets one: "zz" falls to 5, two below the 7 of "c".
  EXPECT_EQ(other->animation->frameIndex, 5);
  EXPECT_EQ(sigils.size(), 3u);
  // With the last argument false a missing sigil is not made: the result is null and the list
  // keeps its three sprites.
  EXPECT_FALSE(B::fetchSigil(make<MapLoc>(0, 0, MapLoc::START, "d"), 48, 48, &sigils, 0, 0, false));
  EXPECT_EQ(sigils.size(), 3u);
  // A boss never finds a sprite, and is made as a start sigil.
  auto boss = B::fetchSigil(make<MapLoc>(0, 0, MapLoc::BOSS, "b"), 48, 48, &sigils);
  EXPECT_NE(boss, s);
  EXPECT_EQ(boss->name, "start_b");
  // The list is optional; without one a sprite is still made and returned.
  EXPECT_TRUE(B::fetchSigil(make<MapLoc>(0, 0, MapLoc::START, "a"), 64, 64, nullptr));
}

TEST_F(BattleFieldUtilitySigilTest, SquareScaleInTheOriginalStyle) {
  // A tile of 16, a square of 32 and 2 tiles a square: one square of art is 32 pixels.
  hub->GRAPHICS->heights["tile"] = 16;
  // Not plain rounding: 50 / 32 = 1.56 goes down to 1, while 60 / 32 = 1.875 and 90 / 32 = 2.81 go
  // up. 20 / 32 = 0.625 is held at 1 unless whole scales are switched off.
  const std::pair<double, double> whole[] = {{20, 1}, {60, 2}, {50, 1}, {96, 3}, {90, 3}};
  for (auto [size, scale] : whole)
    EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(size), scale) << size;
  EXPECT_DOUBLE_EQ(SquareScale::getSquareScale(20, false), 0.625);
  for (auto [size, off] : {std::pair{90.0, true}, {60.0, true}, {96.0, false}, {50.0, false}})
    EXPECT_EQ(SquareScale::isSquareSizeOffByOne(size), off) << size;
}

TEST_F(BattleFieldUtilitySigilTest, ScaledBitmapsAreStoredOnceUnderTheirScaleKey) {
  EXPECT_EQ(UU::getScaleKey("a.png", 0.66666), "a.png_x0.667");
  EXPECT_EQ(UU::getScaleKey("a.png", 1.0004), "a.png_x1");
  // 1.0004 shortens to a scale of 1 at three decimals, so the source key comes back and no copy is
  // made.
  EXPECT_EQ(UU::scaleAndStoreBmp(B::SIGIL_SHEET, 1.0004), B::SIGIL_SHEET);
  std::string blank = UU::scaleAndStoreBmp(B::SIGIL_SHEET, 1.0004, -1, -1, true);
  EXPECT_EQ(blank, std::string(B::SIGIL_SHEET) + "_x1_w_blank");
  auto g = kite::KtG::bitmap->get(blank);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->bitmap->width(), 640);
  EXPECT_EQ(g->bitmap->getPixel32(10, 10), 0u) << "the blank half";
  // The blank half doubles the width to 640 and comes first, so column 330 is column 10 of the
  // source art.
  EXPECT_EQ(g->bitmap->getPixel32(330, 10), 0xFF336699u);
  EXPECT_EQ(UU::scaleAndStoreBmp(B::SIGIL_SHEET, 1.0004, -1, -1, true), blank);
  std::string half = UU::scaleAndStoreBmp(B::SIGIL_SHEET, 0.5);
  EXPECT_EQ(kite::KtG::bitmap->get(half)->bitmap->width(), 160);
  // A bitmap that can't be found gives its own key back instead of an error.
  EXPECT_EQ(UU::scaleAndStoreBmp("assets/gfx/none.png", 2), "assets/gfx/none.png");
}

}  // namespace
}  // namespace com::corvanta::vexil
