#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/math/KtPoint.h"
#include "loom/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/ItemIndex.h"

using namespace com::corvanta::vexil;
using kite::addons::ui::KtUISprite;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The sample icons through the real asset library; the icon heights as the sample art-style
// table gives them.
class IconsTest : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    loom::Assets::initialize();
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->GRAPHICS = make<GraphicStyleData>();
    for (auto [id, h] : {std::pair{"item", 24}, {"item_hd", 64}, {"item_big", 48},
                         {"item_big_hd", 128}, {"stat", 16}, {"head", 24}})
      OmniData::OMNI->GRAPHICS->addHeight(id, h);
    index = make<ItemIndex>();
  }
  void TearDown() override {
    OmniData::OMNI = saved;
    CacheTest::TearDown();
  }
  static Ref<vellum::display::BitmapData> pixels(const Ref<KtUISprite>& sprite) {
    return sprite->updateFramePixels();
  }

  Ref<OmniData> saved;
  Ref<ItemIndex> index;
};

constexpr uint32_t EDGE = 0xFF101018u;
constexpr uint32_t PIP = 0xFFFFFFFFu;

}  // namespace

TEST_F(IconsTest, FrameSizesFollowTheIconHeight) {
  struct Case {
    const char* height;
    int32_t h;
    double size;
    bool hd;
    int32_t frame;
  };
  const Case cases[] = {
      {"item", 16, 40, false, 34},    // factor 2: 32 high
      {"item", 16, 10, false, 18},    // never below its own height
      {"item_hd", 32, 40, true, 34},  // the original's 32 high, from art twice as fine
      {"item", 24, 50, false, 50},
  };
  for (const auto& c : cases) {
    emptyCache();
    OmniData::OMNI->GRAPHICS->addHeight(c.height, c.h);
    auto sprite = index->getIcon(enums::ItemClass::Weapon, "sword", 2, false, c.size, nullptr, c.hd);
    ASSERT_TRUE(sprite) << c.size;
    EXPECT_EQ(sprite->frameWidth, c.frame) << c.size;
    EXPECT_EQ(sprite->frameHeight, c.frame) << c.size;
    EXPECT_EQ(sprite->animation->frameIndex, 1);
  }
}

TEST_F(IconsTest, ASampleItemIconShowsItsLevel) {
  // The original art, 24 high, at size 50: doubled to 48 with a transparent margin of 1.
  auto level1 = index->getIcon(enums::ItemClass::Weapon, "sword", 1, false, 50.0);
  auto level3 = index->getIcon(enums::ItemClass::Weapon, "sword", 3, false, 50.0);
  ASSERT_TRUE(level1 && level3);
  EXPECT_EQ(level3->frameWidth, 50);
  EXPECT_EQ(level3->get_width(), 50);
  auto one = pixels(level1), three = pixels(level3);
  ASSERT_TRUE(one && three);
  EXPECT_EQ(three->width(), 50);
  EXPECT_EQ(three->getPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(three->getPixel32(1, 1), EDGE);
  EXPECT_EQ(three->getPixel32(2, 2), EDGE);
  // The second pip of the level row: level 3 has it, level 1 not.
  EXPECT_EQ(three->getPixel32(1 + 14, 1 + 42), PIP);
  EXPECT_NE(one->getPixel32(1 + 14, 1 + 42), PIP);
  EXPECT_EQ(one->getPixel32(1 + 7, 1 + 42), PIP);

  // An existing sprite is loaded into and returned.
  auto given = make<KtUISprite>(0, 0);
  EXPECT_EQ(index->getIcon(enums::ItemClass::Weapon, "sword", 2, true, 48.0, given, true), given);
  EXPECT_EQ(given->frameWidth, 50);
}

TEST_F(IconsTest, IconsThatCannotBeShownLeaveTheSprite) {
  auto given = make<KtUISprite>(0, 0);
  auto none = [&](enums::ItemClass cls, const char* type, int32_t level,
                  std::optional<double> size) {
    return index->getIcon(cls, type, level, false, size, given) == given && !given->graphic;
  };
  EXPECT_TRUE(none(enums::ItemClass::Weapon, "no_such_kind", 1, 40.0));
  EXPECT_TRUE(none(enums::ItemClass::Weapon, "sword", 1, std::nullopt));
  EXPECT_TRUE(none(enums::ItemClass::Weapon, "sword", 0, 40.0));
  // A type from the data never reaches outside the assets.
  EXPECT_TRUE(none(enums::ItemClass::Weapon, "../../../items/weapon_sword", 1, 40.0));
  OmniData::OMNI->GRAPHICS->addHeight("item", 0);
  EXPECT_TRUE(none(enums::ItemClass::Weapon, "sword", 1, 40.0));
  EXPECT_FALSE(index->getIcon(enums::ItemClass::Weapon, "no_such_kind", 1, false, 40.0));
}

TEST_F(IconsTest, StatIcons) {
  // High detail at 24: loaded 32 high and shown at 0.75.
  auto heal = GameTexts::getStatIcon("hp", 24, nullptr, true);
  ASSERT_TRUE(heal && heal->graphic);
  EXPECT_EQ(heal->frameHeight, 32);
  EXPECT_DOUBLE_EQ(heal->scale->x, 0.75);
  EXPECT_DOUBLE_EQ(heal->scale->y, 0.75);
  EXPECT_TRUE(heal->antialiasing);
  // "hp" shows the green cross of "heal": its centre, and the dark backing beside it.
  auto px = pixels(heal);
  EXPECT_EQ(px->getPixel32(16, 16), 0xFF43C45Au);
  EXPECT_EQ(px->getPixel32(16, 4), 0xFF202030u);
  EXPECT_EQ(px->getPixel32(0, 0) >> 24, 0u);

  // At 16 the original art, even when high detail is asked for; 40 magnifies by 2.
  auto small = GameTexts::getStatIcon("attack_speed", 16, nullptr, true);
  EXPECT_EQ(small->frameHeight, 16);
  EXPECT_DOUBLE_EQ(small->scale->x, 1);
  auto big = GameTexts::getStatIcon("regen_mult", 40, nullptr, false);
  EXPECT_EQ(big->frameHeight, 32);

  // A stat without an image of its own gets the fall-back; so does one the library refuses.
  auto unknown = GameTexts::getStatIcon("no_such_stat", 16, nullptr, false);
  auto fallback = GameTexts::getStatIcon("unknown", 16, nullptr, false);
  auto refused = GameTexts::getStatIcon("../../x", 16, nullptr, false);
  EXPECT_EQ(pixels(unknown)->getPixel32(8, 12), pixels(fallback)->getPixel32(8, 12));
  EXPECT_EQ(refused->frameHeight, 16);
  EXPECT_EQ(pixels(unknown)->getPixel32(8, 12), 0xFF9A9A9Au);

  auto given = make<KtUISprite>(0, 0);
  EXPECT_EQ(GameTexts::getStatIcon("attack", 16, given, false), given);
}
