/*
 * Checks the base class of the tile and triangle batches: how a blend mode becomes flag bits, and
 * what reset and dispose each leave behind. The mapping is a static function run over a table of
 * modes. The state test goes through a tiles item, since that one is built with a kind for dispose
 * to drop.
 */
#include "kite/graphics/tile/KtDrawBaseItem.h"

#include <gtest/gtest.h>

#include <optional>

#include "kite/graphics/tile/KtDrawTilesItem.h"
#include "kite/graphics/tile/KtDrawTrianglesItem.h"
#include "vellum/display/Tilesheet.h"

namespace {

using kite::graphics::tile::KtDrawBaseItem;
using kite::graphics::tile::KtDrawItemType;
using vellum::display::BlendMode;
using vellum::display::Tilesheet;

TEST(KtDrawBaseItem, BlendModesGiveTheTileBlendBits) {
  struct Case {
    std::optional<BlendMode> mode;
    int32_t bits;
  };
  // Modes without a bit of their own, a missing mode and a value outside the enum give 0, which
  // changes nothing when ORed into the flags.
  const Case cases[] = {
      {std::nullopt, 0},
      {BlendMode::Add, Tilesheet::TILE_BLEND_ADD},
      {BlendMode::Alpha, 0},
      {BlendMode::Darken, Tilesheet::TILE_BLEND_DARKEN},
      {BlendMode::Difference, Tilesheet::TILE_BLEND_DIFFERENCE},
      {BlendMode::Erase, 0},
      {BlendMode::Hardlight, Tilesheet::TILE_BLEND_HARDLIGHT},
      {BlendMode::Invert, Tilesheet::TILE_BLEND_INVERT},
      {BlendMode::Layer, 0},
      {BlendMode::Lighten, Tilesheet::TILE_BLEND_LIGHTEN},
      {BlendMode::Multiply, Tilesheet::TILE_BLEND_MULTIPLY},
      {BlendMode::Normal, 0},
      {BlendMode::Overlay, Tilesheet::TILE_BLEND_OVERLAY},
      {BlendMode::Screen, Tilesheet::TILE_BLEND_SCREEN},
      {BlendMode::Shader, 0},
      {BlendMode::Subtract, Tilesheet::TILE_BLEND_SUBTRACT},
      {static_cast<BlendMode>(99), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtDrawBaseItem::blendToInt(c.mode), c.bits)
        << (c.mode ? static_cast<int>(*c.mode) : -1);
  // The numbers themselves are what the platform's tile call reads.
  EXPECT_EQ(KtDrawBaseItem::blendToInt(BlendMode::Add), 0x10000);
  EXPECT_EQ(KtDrawBaseItem::blendToInt(BlendMode::Subtract), 0x80000);
  EXPECT_EQ(KtDrawBaseItem::blendToInt(BlendMode::Invert), 0x2000000);
}

TEST(KtDrawBaseItem, ResetKeepsTheStatesAndDisposeDropsTheKind) {
  auto item = vellum::core::make<kite::graphics::tile::KtDrawTilesItem>();
  EXPECT_EQ(item->type, KtDrawItemType::TILES);
  EXPECT_EQ(vellum::core::make<kite::graphics::tile::KtDrawTrianglesItem>()->type,
            KtDrawItemType::TRIANGLES);
  item->next = vellum::core::make<KtDrawBaseItem>();
  // All three start true, so the checks after reset can tell the one it clears from the two it
  // keeps.
  item->antialiasing = item->colored = item->hasColorOffsets = true;
  item->blending = 0x10000;
  // Colouring and blending outlive reset, so whoever reuses an item for another sort of batch must
  // set them anew.
  item->reset();
  EXPECT_EQ(item->next, nullptr);
  EXPECT_EQ(item->graphics, nullptr);
  EXPECT_FALSE(item->antialiasing);
  EXPECT_TRUE(item->colored);
  EXPECT_TRUE(item->hasColorOffsets);
  EXPECT_EQ(item->blending, 0x10000);
  EXPECT_EQ(item->type, KtDrawItemType::TILES);
  // The kind is an optional: reset leaves it filled, dispose empties it.
  item->dispose();
  EXPECT_FALSE(item->type.has_value());
  item->dispose();  // twice is harmless
}

}  // namespace
