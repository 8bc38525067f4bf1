/*
 * Tests the registry of built-in resources, where a name is tied to a function that makes its
 * picture or bytes on demand. One test decodes a picture into an existing bitmap, one proves that
 * the pixel and byte routes agree and share one drawing, and one covers names that give no
 * picture. The registry is static, so each test registers under names of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  // The target differs from the picture in size, transparency and colour, so the checks show that
  // decoding replaces all three.
  auto target = make<BitmapData>(7, 7, false, 0xFF00FF00u);
  ASSERT_TRUE(KtResources::decodeInto("__ASSET__:bitmap_test_resources_picture", *target));
  EXPECT_EQ(target->width(), 3);
  EXPECT_EQ(target->height(), 2);
  EXPECT_TRUE(target->transparent());
  EXPECT_EQ(target->getPixel32(0, 0), 0x80102030u);
  EXPECT_EQ(target->getPixel32(2, 1), 0xFFFF0000u);
}

// Read as pixels, a built-in picture is drawn once and given as drawn, without its bytes: the
// very pixels its bytes decode to, a clear pixel's colour and a half-clear one's included.
TEST(KtResourcesTest, APicturesPixelsAreTheOnesItsBytesDecodeTo) {
  // The counter is shared and captured by value, so it stays valid for as long as the registry
  // keeps the function, even after this test has returned.
  auto draws = std::make_shared<int>(0);
  KtResources::addPicture("__ASSET__:bitmap_test_resources_drawn", [draws] {
    ++*draws;
    auto picture = make<BitmapData>(4, 3, true, 0u);
    // Its alpha is 0 but it has a colour, which a route that multiplies colour by alpha would
    // lose.
    picture->setPixel32(0, 0, 0x00FF8040u);
    picture->setPixel32(1, 1, 0x7F336699u);
    picture->setPixel32(3, 2, 0xFFFFFFFFu);
    return picture;
  });
  const std::string name = "__ASSET__:bitmap_test_resources_drawn";
  const auto drawn = KtResources::picture(name);
  ASSERT_TRUE(drawn);
  auto target = make<BitmapData>(2, 2, false, 0xFF00FF00u);
  ASSERT_TRUE(KtResources::decodeInto(name, *target));
  const auto* bytes = KtResources::get(name);
  ASSERT_TRUE(bytes);
  const auto decoded = BitmapData::fromBytes(*bytes);
  // By now the picture has been asked for as an object, as a copy into a bitmap and as bytes, and
  // the function has run once.
  EXPECT_EQ(*draws, 1) << "the bytes are the same drawing, encoded";
  ASSERT_EQ(decoded->width(), 4);
  ASSERT_EQ(decoded->height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(target->getPixel32(x, y), decoded->getPixel32(x, y)) << x << "," << y;
      EXPECT_EQ(drawn->getPixel32(x, y), decoded->getPixel32(x, y)) << x << "," << y;
    }
  EXPECT_FALSE(KtResources::picture("__ASSET__:bitmap_test_resources_none"));
}

TEST(KtResourcesTest, MissingOrUndecodablePictureLeavesTheTargetAsItWas) {
  // Four bytes that form no image: the name exists but decoding fails, whereas the other name in
  // the loop is not registered at all.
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
