/*
 * Checks a single tile kind's object apart from any loaded map: the state its constructor leaves,
 * what teardown releases, how its class filter decides, and how its members are reached by name.
 * Tiles are built directly from a bare base map or from null, so the map serves as a back
 * reference to compare and no sheet is cut. The last test is separate and pins the order, names
 * and numbers of the auto-tiling modes.
 */
#include "kite/tile/KtTile.h"

#include <gtest/gtest.h>

#include "kite/KtSprite.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/tile/KtBaseTilemap.h"
#include "kite/tile/KtTileblock.h"
#include "kite/tile/KtTilemapAutoTiling.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"

namespace kite::tile {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;

// Tile blocks and sprites made here keep their graphics out of the shared cache afterwards.
class KtTileTest : public kite::test::CacheTest {};

// Visibility and collision sides come straight from the last two constructor arguments, as the
// second tile shows with true and ANY. The kind passed in lands in index, while mapIndex starts at
// 0 whatever the kind.
TEST_F(KtTileTest, ANewTileIsAnImmovableStandIn) {
  auto map = make<KtBaseTilemap>();
  auto tile = make<KtTile>(map, 3, 8.0, 8.0, false, 0);
  EXPECT_EQ(tile->x, 0);
  EXPECT_EQ(tile->y, 0);
  EXPECT_EQ(tile->get_width(), 8);
  EXPECT_EQ(tile->get_height(), 8);
  EXPECT_TRUE(tile->immovable);
  EXPECT_FALSE(tile->moves);
  EXPECT_FALSE(tile->visible);
  EXPECT_EQ(tile->allowCollisions, 0);
  EXPECT_FALSE(tile->callbackFunction);
  EXPECT_EQ(tile->filter, nullptr);
  EXPECT_FALSE(tile->frame);
  EXPECT_EQ(tile->mapIndex, 0);
  EXPECT_EQ(tile->index, 3);
  EXPECT_EQ(tile->get_tilemap(), map);
  auto solid = make<KtTile>(map, 4, 16.0, 8.0, true, KtObject::ANY);
  EXPECT_TRUE(solid->visible);
  EXPECT_EQ(solid->allowCollisions, KtObject::ANY);
}

// The callback, map and frame are references the tile must let go of. The filter is a plain
// pointer to a static class descriptor, so keeping it holds nothing alive.
TEST_F(KtTileTest, DestroyKeepsOnlyTheFilter) {
  auto tile = make<KtTile>(make<KtBaseTilemap>(), 1, 8.0, 8.0, true, KtObject::ANY);
  tile->callbackFunction = [](const Ref<KtObject>&, const Ref<KtObject>&) {};
  tile->filter = &KtSprite::staticClass();
  tile->frame = make<kite::graphics::frames::KtFrame>(nullptr);
  tile->destroy();
  EXPECT_FALSE(tile->callbackFunction);
  EXPECT_FALSE(tile->get_tilemap());
  EXPECT_FALSE(tile->frame);
  EXPECT_EQ(tile->filter, &KtSprite::staticClass());
}

TEST_F(KtTileTest, TheFilterAcceptsItsClassAndSubclasses) {
  // Built with a null map, so the filter's decision must not need one.
  auto tile = make<KtTile>(nullptr, 1, 8.0, 8.0, true, KtObject::ANY);
  auto object = make<KtObject>();
  auto sprite = make<KtSprite>();
  auto block = make<KtTileblock>(0, 0, 8, 8);
  // A null filter accepts any object, even a plain KtObject.
  EXPECT_TRUE(tile->filterAccepts(*object));
  tile->filter = &KtSprite::staticClass();
  EXPECT_FALSE(tile->filterAccepts(*object));
  EXPECT_TRUE(tile->filterAccepts(*sprite));
  EXPECT_TRUE(tile->filterAccepts(*block));
}

// The map's tile properties reach a tile by name only.
TEST_F(KtTileTest, SidesCallbackAndFilterAreReachedByName) {
  auto map = make<KtBaseTilemap>();
  auto tile = make<KtTile>(map, 2, 8.0, 8.0, true, KtObject::ANY);
  Reflect::callMethod(*tile, "set_allowCollisions", {KtObject::UP});
  EXPECT_EQ(tile->allowCollisions, KtObject::UP);

  int hits = 0;
  KtTile::Callback hit = [&hits](const Ref<KtObject>&, const Ref<KtObject>&) { ++hits; };
  Reflect::setField(*tile, "callbackFunction", vellum::core::box(hit));
  // The explicit type argument makes the boxed type KtTile::Filter, the same type the unbox below
  // asks for.
  Reflect::setField(*tile, "filter", vellum::core::box<KtTile::Filter>(&KtSprite::staticClass()));
  ASSERT_TRUE(tile->callbackFunction);
  // Callbacks compare equal after a trip through a box, so the tile holds the same callable and
  // not just one that behaves alike.
  EXPECT_EQ(tile->callbackFunction, hit);
  tile->callbackFunction(tile, tile);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(tile->filter, &KtSprite::staticClass());
  EXPECT_EQ(vellum::core::unbox<KtTile::Callback>(Reflect::getField(*tile, "callbackFunction")),
            hit);
  EXPECT_EQ(vellum::core::unbox<KtTile::Filter>(Reflect::getField(*tile, "filter")),
            &KtSprite::staticClass());

  // Setting the cell leaves the kind alone: index still reads 2 when mapIndex is 7.
  tile->mapIndex = 7;
  EXPECT_EQ(Reflect::getField(*tile, "index").asInt(), 2);
  EXPECT_EQ(Reflect::getField(*tile, "mapIndex").asInt(), 7);
  EXPECT_EQ(Reflect::getField(*tile, "tilemap").asObject(), map);
  EXPECT_TRUE(Reflect::getField(*tile, "frame").isNull());

  // A null Dynamic clears both fields. Reading the cleared filter must give null again, not a box
  // around a null pointer.
  Reflect::setField(*tile, "callbackFunction", Dynamic());
  Reflect::setField(*tile, "filter", Dynamic());
  EXPECT_FALSE(tile->callbackFunction);
  EXPECT_EQ(tile->filter, nullptr);
  EXPECT_TRUE(Reflect::getField(*tile, "filter").isNull());
  // A number is not a filter, so the assignment throws instead of clearing the field.
  EXPECT_THROW(Reflect::setField(*tile, "filter", 3), vellum::core::Error);
}

TEST_F(KtTileTest, AutoTilingModesAreOrdered) {
  using vellum::core::Enum;
  // OFF is 0 and ALT is 2, so the two comparisons leave 1 for AUTO.
  EXPECT_LT(KtTilemapAutoTiling::OFF, KtTilemapAutoTiling::AUTO);
  EXPECT_LT(KtTilemapAutoTiling::AUTO, KtTilemapAutoTiling::ALT);
  EXPECT_EQ(Enum<KtTilemapAutoTiling>::toInt(Enum<KtTilemapAutoTiling>::fromString("ALT")), 2);
  EXPECT_EQ(Enum<KtTilemapAutoTiling>::toString(KtTilemapAutoTiling::AUTO), "AUTO");
  EXPECT_EQ(Enum<KtTilemapAutoTiling>::fromInt(0), KtTilemapAutoTiling::OFF);
}

}  // namespace
}  // namespace kite::tile
