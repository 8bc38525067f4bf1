/*
 * Checks two 16-tile sheets pixel by pixel against a rule that computes what a tile should look
 * like. The sheets are created through reflection by class name, compared with pictures drawn by
 * hand, then compared in full with the rule. The hand-drawn pictures guard against a mistake in
 * the rule itself, while the full comparison reaches tiles nobody drew. A second test decodes the
 * registered image bytes directly and shows that the decoded image overrides constructor
 * arguments.
 */
#include "kite/tile/GraphicAuto.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "kite/system/KtResources.h"
#include "kite/tile/GraphicAutoAlt.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {
namespace {

using vellum::core::Ref;
using vellum::display::BitmapData;
using Picture = std::array<const char*, 8>;  // '#' black, '+' grey, '.' transparent

Ref<BitmapData> sheet(const char* className) {
  return vellum::core::cast<BitmapData>(vellum::core::Reflect::createInstance(className, {16, 16}));
}

// A character other than '#' or '+' counts as transparent, so a mistyped picture cell is compared
// as CLEAR and not reported as bad input.
uint32_t colourOf(char c) {
  return c == '#' ? GraphicAuto::BLACK : c == '+' ? GraphicAuto::GREY : GraphicAuto::CLEAR;
}

// Tile k of GraphicAuto as the recipe builds it: k's bits are the solid sides (1 top,
// 2 right, 4 bottom, 8 left); a grey line one pixel inside each open side, reaching the
// tile's edge where the crossing side is solid; corners of two open sides transparent.
char recipe(int32_t k, int32_t x, int32_t y) {
  // The flags are the inverse of the bits: true means the side is open. For k = 3, top and right
  // are solid, so only bottom and left are true.
  const bool top = !(k & 1), right = !(k & 2), bottom = !(k & 4), left = !(k & 8);
  const bool cornerX = x == 0 ? left : x == 7 ? right : false;
  const bool cornerY = y == 0 ? top : y == 7 ? bottom : false;
  // Without this case such a pixel would fall through to '#', because both line ranges below leave
  // it out.
  if ((x == 0 || x == 7) && (y == 0 || y == 7) && cornerX && cornerY) return '.';
  // A line stops at column 1 or 6 beside an open side and runs to column 0 or 7 beside a solid
  // one. For k = 3, inX is 1 to 7, which gives the row "#+++++++".
  const bool inX = x >= (left ? 1 : 0) && x <= (right ? 6 : 7);
  const bool inY = y >= (top ? 1 : 0) && y <= (bottom ? 6 : 7);
  if (inX && ((top && y == 1) || (bottom && y == 6))) return '+';
  if (inY && ((left && x == 1) || (right && x == 6))) return '+';
  return '#';
}

// Tile k starts at column 8 * k, so tile 15 covers columns 120 to 127. The picture is indexed by
// row first, then column.
void expectTile(const BitmapData& b, int32_t k, const Picture& picture) {
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(b.getPixel32(8 * k + x, y), colourOf(picture[y][x]))
          << "tile " << k << " at " << x << ", " << y;
}

TEST(GraphicAutoTest, BothSheetsFollowTheRecipe) {
  auto autoSheet = sheet("kite.tile.GraphicAuto");
  auto altSheet = sheet("kite.tile.GraphicAutoAlt");
  // These must stop the test on a null sheet, because the code below dereferences both.
  ASSERT_TRUE(autoSheet);
  ASSERT_TRUE(altSheet);
  EXPECT_TRUE(vellum::core::cast<GraphicAuto>(autoSheet));
  EXPECT_TRUE(vellum::core::cast<GraphicAutoAlt>(altSheet));
  // Made 16 x 16, they end up the 128 x 8 strip.
  for (const auto& b : {autoSheet, altSheet}) {
    EXPECT_EQ(b->width(), 128);
    EXPECT_EQ(b->height(), 8);
  }

  // The tiles the recipe spells out, and the inner-corner hooks of the other sheet.
  // clang-format off
  const Picture box = {
      ".######.",
      "#++++++#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#++++++#",
      ".######.",
  };
  const Picture topRight = {
      "#+######",
      "#+######",
      "#+######",
      "#+######",
      "#+######",
      "#+######",
      "#+++++++",
      ".#######",
  };
  // 5 is 1 + 4: top and bottom are solid, so the two upright lines run through all eight rows and
  // no corner is cut.
  const Picture topBottom = {
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
      "#+####+#",
  };
  const Picture leftRight = {
      "########",
      "++++++++",
      "########",
      "########",
      "########",
      "########",
      "++++++++",
      "########",
  };
  const Picture solid = {
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
  };
  // A hook tile has no open side, only a two-line bend in the corner it is named for.
  const Picture hookBottomLeft = {
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "++######",
      "#+######",
  };
  const Picture hookTopLeft = {
      "#+######",
      "++######",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
  };
  const Picture hookTopRight = {
      "######+#",
      "######++",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
  };
  const Picture hookBottomRight = {
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "######++",
      "######+#",
  };
  // clang-format on
  for (const auto& b : {autoSheet, altSheet}) {
    expectTile(*b, 0, box);
    expectTile(*b, 3, topRight);
    expectTile(*b, 5, topBottom);
    expectTile(*b, 10, leftRight);
    expectTile(*b, 15, solid);
  }
  expectTile(*altSheet, 1, hookBottomLeft);
  expectTile(*altSheet, 2, hookTopLeft);
  expectTile(*altSheet, 4, hookTopRight);
  expectTile(*altSheet, 8, hookBottomRight);

  // Every pixel of every tile.
  for (int32_t k = 0; k < 16; ++k) {
    // With exactly one bit set, the second sheet holds a hook in place of the recipe's tile. Those
    // four were compared with their pictures above, so all 16 tiles of both sheets are covered.
    const bool hook = k == 1 || k == 2 || k == 4 || k == 8;
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        SCOPED_TRACE("tile " + std::to_string(k) + " at " + std::to_string(x) + ", " +
                     std::to_string(y));
        const uint32_t expected = colourOf(recipe(k, x, y));
        EXPECT_EQ(autoSheet->getPixel32(8 * k + x, y), expected);
        if (!hook) {
          EXPECT_EQ(altSheet->getPixel32(8 * k + x, y), expected);
        }
      }
  }
}

TEST(GraphicAutoTest, TheSheetsAreRegisteredPictures) {
  EXPECT_STREQ(GraphicAuto::resourceName, "__ASSET__:bitmap_kite_tile_GraphicAuto");
  EXPECT_STREQ(GraphicAutoAlt::resourceName, "__ASSET__:bitmap_kite_tile_GraphicAutoAlt");
  for (const char* name : {GraphicAuto::resourceName, GraphicAutoAlt::resourceName}) {
    SCOPED_TRACE(name);
    const auto* bytes = kite::system::KtResources::get(name);
    ASSERT_TRUE(bytes);
    auto decoded = BitmapData::fromBytes(*bytes);
    EXPECT_EQ(decoded->width(), 128);
    EXPECT_EQ(decoded->height(), 8);
  }
  // Arguments past the size are the bitmap's own; the decoded sheet replaces them.
  auto made = vellum::core::make<GraphicAutoAlt>(2, 2, false, 0xFF123456u);
  // The size comes from the decoded sheet, not from the 2 x 2 passed in.
  EXPECT_EQ(made->width(), 128);
  // This is the cut corner of tile 0, so a clear pixel shows that the opaque fill colour did not
  // survive.
  EXPECT_EQ(made->getPixel32(0, 0), GraphicAuto::CLEAR);
}

}  // namespace
}  // namespace kite::tile
