/*
 * Builds entity sprites for the UI from parsed graphics and checks where their pixels come from: a
 * bitmap handed to the constructor or the skin image that the fixture registers. Both sources
 * share one cell layout but differ in colour, so reading a single pixel of a frame shows which of
 * the two was used.
 */
#include "kite/editors/KtUIEntitySprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"

namespace kite::editors {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// A two-frame skin of 10 x 8 drawn in one colour per frame, and a ready bitmap of the same
// cells in other colours.
class KtUIEntitySpriteTest : public kite::addons::ui::testing::AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    addImage("assets/gfx/mobs/imp.png", strip(0xFF100000u));
  }
  // x / 10 is 0 for the first cell and 1 for the second, so a base of 0xFF100000 gives frames of
  // 0xFF100000 and 0xFF100001. The last digit tells the frames apart, the rest tells the bitmaps
  // apart.
  static Ref<BitmapData> strip(uint32_t base) {
    auto b = make<BitmapData>(20, 8, true, 0u);
    for (int32_t x = 0; x < 20; ++x)
      for (int32_t y = 0; y < 8; ++y) b->setPixel32(x, y, base + uint32_t(x / 10));
    return b;
  }
  static Ref<EntityGraphics> imp() {
    return testing::readGraphics(R"(<graphic name="imp"><skin name="red" path="mobs"
        asset_src="imp" width="10" height="8"/><anim name="idle" framerate="4" looped="true">
        <frame range="0-1"/></anim></graphic>)");
  }
  // One corner pixel is enough because strip fills a cell with a single colour. A frame out of
  // range throws from at().
  static uint32_t pixel(KtSprite& s, int32_t frame) {
    auto painted = s.frames->frames.at(static_cast<size_t>(frame))->paint();
    return painted->getPixel32(0, 0);
  }
};

TEST_F(KtUIEntitySpriteTest, AHandedBitmapIsCutIntoSkinCellsOnceThenTheSkinIsUsed) {
  auto ready = strip(0xFF00AA00u);
  auto s = make<KtUIEntitySprite>(3.0, 4.0, imp(), ready, std::string("imp_ready"));
  // The bitmap and its key serve one load only. Both are empty after construction, and so the
  // basicLoad below goes to the skin.
  EXPECT_FALSE(s->cacheBmp);
  EXPECT_FALSE(s->cacheKey);
  ASSERT_EQ(s->numFrames, 2);
  EXPECT_EQ(s->frameWidth, 10);
  EXPECT_EQ(s->frameHeight, 8);
  EXPECT_EQ(pixel(*s, 0), 0xFF00AA00u);
  EXPECT_EQ(pixel(*s, 1), 0xFF00AA01u);
  EXPECT_TRUE(KtG::bitmap->get("imp_ready")) << "registered under its key";
  EXPECT_EQ(s->x, 3);
  // A later load builds from the skin.
  s->basicLoad(imp());
  EXPECT_EQ(pixel(*s, 0), 0xFF100000u);
  EXPECT_FALSE(s->get_broadcastToKtUI());
}

TEST_F(KtUIEntitySpriteTest, WithoutABitmapItIsTheEntitySpriteOfItsGraphics) {
  auto s = make<KtUIEntitySprite>(0.0, 0.0, imp());
  auto plain = make<EntitySprite>(0.0, 0.0, imp());
  ASSERT_EQ(s->numFrames, plain->numFrames);
  for (int32_t f = 0; f < s->numFrames; ++f) EXPECT_EQ(pixel(*s, f), pixel(*plain, f));
  // As a widget: the sprite's size and name.
  kite::addons::ui::IKtUIWidget& w = *s;
  EXPECT_EQ(w.get_width(), 10);
  w.set_name(std::string("hero_icon"));
  EXPECT_EQ(s->name, "hero_icon");
}

}  // namespace
}  // namespace kite::editors
