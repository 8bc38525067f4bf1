#include "kite/addons/util/PNGEncoder.h"

#include <gtest/gtest.h>

#include "vellum/display/BitmapData.h"

namespace kite::addons::util {
namespace {

using vellum::display::BitmapData;

TEST(PNGEncoderTest, EncodesTheWholeBitmapAndDecodesBackToItsPixels) {
  auto opaque = vellum::core::make<BitmapData>(3, 2, false, 0xFF336699u);
  opaque->setPixel32(2, 1, 0xFF010203u);
  auto transparent = vellum::core::make<BitmapData>(2, 2, true, 0x80FF0000u);
  for (auto& bitmap : {opaque, transparent}) {
    auto bytes = PNGEncoder::encode(*bitmap);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    auto back = BitmapData::fromBytes(bytes);
    ASSERT_EQ(back->width(), bitmap->width());
    ASSERT_EQ(back->height(), bitmap->height());
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x)
        EXPECT_EQ(back->getPixel32(x, y), bitmap->getPixel32(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace kite::addons::util
