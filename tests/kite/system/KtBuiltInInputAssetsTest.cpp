/*
 * Checks the pictures and data built in for input: the mouse cursor, the virtual pad image and the
 * text that names the pad's regions. The region table is parsed line by line and each rectangle is
 * held against the pad picture, so a change to either one that breaks their match is noticed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kite/input/mouse/GraphicCursor.h"
#include "kite/system/GraphicVirtualInput.h"
#include "kite/system/KtResources.h"
#include "kite/system/VirtualInputData.h"
#include "vellum/core/Reflect.h"

namespace kite::system {
namespace {

using kite::input::mouse::GraphicCursor;
using vellum::core::make;

TEST(KtBuiltInInputAssetsTest, CursorIsADecodedArrowWithItsTipAtTheTopLeft) {
  const auto* bytes = KtResources::get(GraphicCursor::resourceName);
  ASSERT_NE(bytes, nullptr);
  // The letters sit at bytes 1 to 3 of a PNG file, behind a first byte that is not ASCII.
  EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
  // The constructor's size arguments must have no effect: 0 and 100 both give the embedded
  // picture's 24 by 32.
  for (int32_t size : {0, 100}) {
    auto cursor = make<GraphicCursor>(size, size);
    ASSERT_EQ(cursor->width(), 24);
    ASSERT_EQ(cursor->height(), 32);
  }
  auto cursor = vellum::core::cast<GraphicCursor>(
      vellum::core::Reflect::createInstance("kite.input.mouse._KtMouse.GraphicCursor"));
  ASSERT_NE(cursor, nullptr);
  EXPECT_GT(cursor->getPixel32(0, 0) >> 24, 0u) << "the tip is the hot spot";
  EXPECT_EQ(cursor->getPixel32(23, 0) >> 24, 0u) << "outside the arrow is transparent";
  EXPECT_EQ(cursor->getPixel32(0, 31) >> 24, 0u);
  uint32_t outline = cursor->getPixel32(0, 10), body = cursor->getPixel32(7, 15);
  EXPECT_EQ(outline >> 24, 0xFFu);
  EXPECT_LT(outline & 0xFF, 0x40u) << "a dark outline down the left edge";
  EXPECT_EQ(body, 0xFFFFFFFFu) << "a white body on the right";
  EXPECT_EQ(cursor->getPixel32(4, 12) & 0xFFFFFF, 0xC8C8C8u) << "light grey on the left";
}

TEST(KtBuiltInInputAssetsTest, VirtualPadRegionsLieInsideItsPicture) {
  auto pad = make<GraphicVirtualInput>(0, 0);
  ASSERT_EQ(pad->width(), 399);
  ASSERT_EQ(pad->height(), 183);
  auto data = make<VirtualInputData>();
  std::string text = data->toString();
  EXPECT_EQ(data->bytes.size(), 206u);
  EXPECT_EQ(text.back(), '\n');
  std::istringstream lines(text);
  std::string name, eq;
  int32_t x, y, w, h, count = 0;
  // Each line reads as a name, an equals sign and x, y, width, height; the loop ends when no
  // further full record can be read. For a region 132 pixels wide the probe moves 44 to the left,
  // from 66 to 22 pixels in, the middle of its first 44 pixels.
  while (lines >> name >> eq >> x >> y >> w >> h) {
    ++count;
    EXPECT_EQ(eq, "=");
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // The right and bottom edges are exclusive, so a region may end exactly at 399 or 183.
    EXPECT_LE(x + w, 399) << name;
    EXPECT_LE(y + h, 183) << name;
    // Every region shows something at its centre.
    EXPECT_GT(pad->getPixel32(x + w / 2 - (w == 132 ? 44 : 0), y + h / 2) >> 24, 0u) << name;
  }
  // Guards against a parse that stops early, which would let the loop's checks pass on too few
  // regions.
  EXPECT_EQ(count, 11);
  EXPECT_EQ(pad->getPixel32(132, 50) >> 24, 0u) << "regions are one pixel apart";
}

TEST(KtBuiltInInputAssetsTest, UnknownResourcesAreAbsent) {
  EXPECT_EQ(KtResources::get("__ASSET__:bitmap_no_such_thing"), nullptr);
  EXPECT_FALSE(KtResources::exists("__ASSET__:bitmap_no_such_thing"));
  EXPECT_TRUE(KtResources::exists(VirtualInputData::resourceName));
}

}  // namespace
}  // namespace kite::system
