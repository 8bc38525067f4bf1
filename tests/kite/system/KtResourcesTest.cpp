#include <gtest/gtest.h>

#include "kite/system/KtResources.h"
#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"

namespace kite::system {
namespace {

using vellum::core::make;
using vellum::display::BitmapData;

TEST(KtResourcesTest, PictureRoundTripsIntoABitmapOfAnySize) {
  KtResources::addPicture("__ASSET__:bitmap_test_resources_picture", [] {
    auto picture = make<BitmapData>(3, 2, true, 0x80102030u);
    picture->setPixel32(2, 1, 0xFFFF0000u);
    return picture;
  });
  auto target = make<BitmapData>(7, 7, false, 0xFF00FF00u);
  ASSERT_TRUE(KtResources::decodeInto("__ASSET__:bitmap_test_resources_picture", *target));
  EXPECT_EQ(target->width(), 3);
  EXPECT_EQ(target->height(), 2);
  EXPECT_TRUE(target->transparent());
  EXPECT_EQ(target->getPixel32(0, 0), 0x80102030u);
  EXPECT_EQ(target->getPixel32(2, 1), 0xFFFF0000u);
}

TEST(KtResourcesTest, MissingOrUndecodablePictureLeavesTheTargetAsItWas) {
  KtResources::add("__ASSET__:bitmap_test_resources_garbage", [] {
    return std::vector<uint8_t>{1, 2, 3, 4};
  });
  for (const char* name :
       {"__ASSET__:bitmap_test_resources_none", "__ASSET__:bitmap_test_resources_garbage"}) {
    auto target = make<BitmapData>(5, 4, false, 0xFF00FF00u);
    EXPECT_FALSE(KtResources::decodeInto(name, *target)) << name;
    EXPECT_EQ(target->width(), 5) << name;
    EXPECT_EQ(target->height(), 4) << name;
    EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u) << name;
  }
}

}  // namespace
}  // namespace kite::system
