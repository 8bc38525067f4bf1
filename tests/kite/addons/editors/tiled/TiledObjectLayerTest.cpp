/*
 * Checks what a parsed object layer exposes: its objects in document order, their defaults,
 * shapes, points, tile gids and flip flags. Before each test the fixture loads objects.tmx afresh
 * and takes its "Objects" layer, and most tests then pick objects by name or index and compare
 * fields. The last two leave that layer aside: one reads an image layer of the same map, the other
 * builds a map from text to pass the point limit.
 */
#include "kite/addons/editors/tiled/TiledObjectLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kite/addons/editors/tiled/TiledImageLayer.h"
#include "kite/addons/editors/tiled/TiledTestUtil.h"

namespace {

using kite::addons::editors::tiled::TiledImageLayer;
using kite::addons::editors::tiled::TiledLayerType;
using kite::addons::editors::tiled::TiledObject;
using kite::addons::editors::tiled::TiledObjectLayer;
using vellum::core::Ref;

class TiledObjectLayerTest : public kite::test::TiledTest {
 protected:
  // The base SetUp has to run first, since it registers the "tmx" library that load reads from. A
  // failed ASSERT here makes GoogleTest skip the test body, so the tests can use objects without a
  // null check.
  void SetUp() override {
    TiledTest::SetUp();
    map = load("objects.tmx");
    objects = std::dynamic_pointer_cast<TiledObjectLayer>(map->getLayer("Objects"));
    ASSERT_TRUE(objects);
  }
  // The first match wins. An unknown name is recorded as a failure and gives null, so a test that
  // dereferences the result must name an object of the fixture.
  Ref<TiledObject> object(const std::string& name) const {
    for (const auto& o : objects->objects)
      if (o->name == name) return o;
    ADD_FAILURE() << name;
    return nullptr;
  }
  // NaN compares unequal to itself, so an expected NaN is matched with isnan and other numbers
  // exactly. The size check comes before the loop to keep the index within both lists; a failed
  // ASSERT leaves just this helper, not the calling test.
  static void expectPoints(const Ref<TiledObject>& o,
                           const std::vector<std::pair<double, double>>& want) {
    ASSERT_TRUE(o->points);
    ASSERT_EQ(o->points->size(), want.size()) << o->name;
    for (size_t i = 0; i < want.size(); ++i) {
      const auto& p = (*o->points)[i];
      if (std::isnan(want[i].first))
        EXPECT_TRUE(std::isnan(p->x)) << o->name << i;
      else
        EXPECT_EQ(p->x, want[i].first) << o->name << i;
      if (std::isnan(want[i].second))
        EXPECT_TRUE(std::isnan(p->y)) << o->name << i;
      else
        EXPECT_EQ(p->y, want[i].second) << o->name << i;
    }
  }

  Ref<TiledMap> map;
  Ref<TiledObjectLayer> objects;
};

TEST_F(TiledObjectLayerTest, ALayerHoldsItsObjectsInOrder) {
  EXPECT_EQ(objects->type, TiledLayerType::OBJECT);
  // With full alpha the top bit is set, so the colour is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(objects->color), 0xFFFF0000u);
  ASSERT_EQ(objects->objects.size(), 10u);
  EXPECT_EQ(objects->objects[1]->name, "Door");
  for (const auto& o : objects->objects) EXPECT_EQ(o->layer.lock(), objects);
  auto bare = std::dynamic_pointer_cast<TiledObjectLayer>(map->getLayer("Bare"));
  EXPECT_EQ(bare->color, 0);
  EXPECT_EQ(bare->objects.at(0)->type, "");  // no "defaultType" there
}

TEST_F(TiledObjectLayerTest, AnObjectWithOnlyAPosition) {
  auto o = objects->objects.at(0);
  EXPECT_EQ(o->x, 10);
  EXPECT_EQ(o->y, 20);
  EXPECT_EQ(o->name, "[object]");
  EXPECT_EQ(o->type, "marker");  // the layer's "defaultType"
  EXPECT_EQ(o->width, 0);
  EXPECT_EQ(o->height, 0);
  EXPECT_EQ(o->angle, 0);
  EXPECT_EQ(o->gid, -1);
  EXPECT_EQ(o->objectType, TiledObject::RECTANGLE);
  EXPECT_FALSE(o->points);
  EXPECT_FALSE(o->get_flippedHorizontally());
  EXPECT_FALSE(o->get_flippedVertically());
  EXPECT_EQ(o->shared, nullptr);
  EXPECT_TRUE(o->properties->keys.empty());
  EXPECT_EQ(o->xmlData.name(), "object");
}

TEST_F(TiledObjectLayerTest, AttributesAndNumbers) {
  auto door = object("Door");
  EXPECT_EQ(door->type, "portal");
  EXPECT_EQ(door->x, 16);  // "0x10"
  EXPECT_EQ(door->y, 0);   // "abc"
  EXPECT_EQ(door->width, 16);
  EXPECT_EQ(door->height, 32);
  EXPECT_DOUBLE_EQ(door->angle, 45.5);
  EXPECT_EQ(door->properties->get("target"), "cellar");
  EXPECT_EQ(door->xmlData.attribute("id"), "2");
}

TEST_F(TiledObjectLayerTest, ShapesAndPoints) {
  const double nan = std::nan("");
  EXPECT_EQ(object("Pond")->objectType, TiledObject::ELLIPSE);
  EXPECT_FALSE(object("Pond")->points);
  EXPECT_EQ(object("Wall")->objectType, TiledObject::POLYGON);
  expectPoints(object("Wall"), {{0, 0}, {16, 0}, {16, 16}});
  EXPECT_EQ(object("Path")->objectType, TiledObject::POLYLINE);
  expectPoints(object("Path"), {{0, 0}, {16, 0}, {nan, nan}});  // the trailing space
  // A point with one readable number keeps it as x and leaves y NaN instead of 0.
  expectPoints(object("Odd"), {{5, nan}});
}

TEST_F(TiledObjectLayerTest, TileObjectsKeepTheirFlagsAndFindTheirTileProperties) {
  auto chest = object("Chest");  // tile 5 with bit 31
  // Bit 31 is the sign bit, so the stored gid is negative. The flags stay in gid, yet the lookup
  // of the shared properties still finds tile 5.
  EXPECT_EQ(chest->gid, static_cast<int32_t>(0x80000005u));
  EXPECT_TRUE(chest->get_flippedHorizontally());
  EXPECT_FALSE(chest->get_flippedVertically());
  EXPECT_EQ(chest->objectType, TiledObject::TILE);
  ASSERT_TRUE(chest->shared);
  EXPECT_EQ(chest->shared->get("loot"), "gold");

  auto upside = object("Upside");  // tile 5 with bit 30, and an ellipse
  EXPECT_FALSE(upside->get_flippedHorizontally());
  EXPECT_TRUE(upside->get_flippedVertically());
  // The ellipse decides the object type even though a gid is present; the gid still gives the flip
  // flags and the shared set.
  EXPECT_EQ(upside->objectType, TiledObject::ELLIPSE);
  EXPECT_EQ(upside->shared, chest->shared);

  EXPECT_EQ(object("Empty gid")->gid, -1);
  EXPECT_EQ(object("Empty gid")->objectType, TiledObject::RECTANGLE);
  EXPECT_EQ(object("Plain")->objectType, TiledObject::TILE);
  EXPECT_EQ(object("Plain")->shared, nullptr);
}

TEST_F(TiledObjectLayerTest, ImageLayersKeepTheirPathAsWritten) {
  auto backdrop = std::dynamic_pointer_cast<TiledImageLayer>(map->getLayer("Backdrop"));
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(backdrop->type, TiledLayerType::IMAGE);
  EXPECT_EQ(backdrop->imagePath, "backdrop.png");
  EXPECT_EQ(backdrop->x, 8);
  EXPECT_EQ(backdrop->y, -4);
  EXPECT_DOUBLE_EQ(backdrop->opacity, 0.25);
}

TEST_F(TiledObjectLayerTest, ThePointsOfAShapeAreCapped) {
  std::string points;
  // The loop includes MAX_POINTS itself, which writes 65537 pairs, one more than the 65536
  // allowed.
  for (size_t i = 0; i <= TiledObject::MAX_POINTS; ++i) points += "1,1 ";
  const std::string text = mapText(
      "<objectgroup name='O'><object name='Big' x='0' y='0'>"
      "<polyline points='" +
      points + "'/></object></objectgroup>");
  EXPECT_EQ(errorOf([&] { fromText(text); }), "TiledObject \"Big\": more than 65536 points");
}

}  // namespace
