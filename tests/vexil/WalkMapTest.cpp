/*
 * Checks how walking distances over a battlefield are worked out, cached and followed.
 * WalkMapIndex fills a tilemap outward from a target square, so each reachable square holds its
 * number of steps to the target, and keeps the map under the terrain set and the target point. The
 * battle model then reads such a map to choose an enemy's next square. GridField and FixedMapModel
 * supply the grid and the finished map by hand, so filling and following are tested apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/tile/KtTilemap.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/MapLoc.h"
#include "vexil/battle/TerrainTarget.h"
#include "vexil/battle/WalkMapIndex.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;
using Rows = std::vector<std::vector<int32_t>>;

// A battlefield whose walk grid is given (0 open, 1 wall) and whose start locations are set by
// the test; nothing else of a field is there.
class GridField : public BattleField {
 public:
  Rows grid;
  // Gets one entry for each request for the grid, so its size tells how many maps were really
  // built and not taken from the cache.
  std::vector<std::vector<std::string>> asked;
  Rows getWalkMap(const std::vector<std::string>& walkable) override {
    asked.push_back(walkable);
    return grid;
  }
  void start(const std::string& name, int32_t x, int32_t y) {
    startLocs.push_back(make<MapLoc>(x, y, MapLoc::START, name));
  }
};

class WalkMapTest : public kite::addons::ui::testing::AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    // Loading a tilemap needs its graphic, so a small transparent image is registered under that
    // name before any map is built.
    addImage(WalkMapIndex::GRAPHIC, make<vellum::display::BitmapData>(4, 1, true, 0u));
  }
  void TearDown() override {
    // The index goes first, while the assets its maps were made from are still there.
    index->destroy();
    AssetFixture::TearDown();
  }
  Ref<GridField> field(const Rows& grid) {
    auto f = make<GridField>();
    f->grid = grid;
    // The width comes from the first row, so a grid needs at least one row, and its rows should be
    // equally long.
    f->widthInSquares = static_cast<int32_t>(grid.front().size());
    f->heightInSquares = static_cast<int32_t>(grid.size());
    f->squareWidth = f->squareHeight = 16;
    return f;
  }
  // Reads the map row by row from the top left, the order in which the expected lists are written.
  static std::vector<int32_t> values(const Ref<kite::tile::KtTilemap>& map) {
    std::vector<int32_t> out;
    for (int32_t y = 0; y < map->heightInTiles; ++y)
      for (int32_t x = 0; x < map->widthInTiles; ++x) out.push_back(map->getTile(x, y));
    return out;
  }
  static Ref<KtPoint> at(double x, double y) { return make<KtPoint>(x, y); }
  // GoogleTest makes a new fixture for each test, so every test starts with an empty cache.
  Ref<WalkMapIndex> index = make<WalkMapIndex>();
};

TEST_F(WalkMapTest, DistancesRunOrthogonallyFromTheTarget) {
  auto strip = field({{0, 1, 0}});
  strip->start("left", 0, 0);
  strip->start("right", 2, 0);
  EXPECT_FALSE(index->get({"path"}, strip, "right", at(0, 0))) << "the wall cuts the right square off";
  EXPECT_TRUE(index->index.empty()) << "nothing is cached for an unreachable start";
  auto map = index->get({"path"}, strip, "left", at(0, 0));
  ASSERT_TRUE(map);
  // 0 is the target, -2 a wall, and -1 an open square that the fill could not reach.
  EXPECT_EQ(values(map), (std::vector<int32_t>{0, -2, -1}));

  auto open = field({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  open->start("a", 0, 0);
  auto corner = index->get({"path"}, open, "a", at(2, 2));
  ASSERT_TRUE(corner);
  // The far corner is 2 steps across and 2 down, hence 4; with diagonal steps it would be 2.
  EXPECT_EQ(values(corner), (std::vector<int32_t>{4, 3, 2, 3, 2, 1, 2, 1, 0})) << "no diagonal steps";

  auto walled = field({{0, 0, 1}});
  walled->start("a", 0, 0);
  EXPECT_EQ(values(index->get({"water"}, walled, "a", at(2, 0))), (std::vector<int32_t>{2, 1, 0}))
      << "the target square counts even when it is a wall";
}

TEST_F(WalkMapTest, AFractionalTargetStartsTheFillAtItsTruncatedIndex) {
  Rows grid(3, std::vector<int32_t>(10, 0));
  auto f = field(grid);
  f->start("a", 0, 0);
  // The start index is y times the width plus x: 2 * 10 + 3.5 = 23.5, cut to 23, which is the
  // square (3, 2).
  auto map = index->get({"path"}, f, "a", at(3.5, 2));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getTileByIndex(23), 0);
  EXPECT_EQ(map->getTile(3, 2), 0);
  EXPECT_EQ(index->index.front()->target->x, 3.5) << "the key keeps the point as asked";
}

TEST_F(WalkMapTest, OneMapServesEveryOrderOfTerrainsAndEveryStart) {
  auto f = field({{0, 0, 0}, {0, 0, 0}});
  f->start("a", 0, 0);
  f->start("b", 2, 1);
  auto first = index->get({"path", "water"}, f, "a", at(1, 0));
  EXPECT_EQ(index->get({"water", "path"}, f, "a", at(1, 0)), first);
  EXPECT_EQ(index->get({"path", "water"}, f, "b", at(1, 0)), first) << "the start only checks the way";
  // Three requests asked the field for its grid once, so the second and third came from the cache.
  EXPECT_EQ(f->asked.size(), 1u);
  EXPECT_NE(index->get({"path", "water"}, f, "a", at(0, 0)), first) << "another target";
  EXPECT_NE(index->get({"path"}, f, "a", at(1, 0)), first) << "another set";
  EXPECT_FALSE(index->get({"path"}, f, "nowhere", at(2, 0)))
      << "a name that is no start location has no way";
}

TEST_F(WalkMapTest, NamesAreMatchedByCountAndPresenceNotOneForOne) {
  // The key holds two terrain numbers, which "path" and "water" match. A list fits when it has as
  // many names as the key has numbers, each name is among them and the point is equal.
  auto key = make<TerrainTarget>(std::vector<int32_t>{0, 3}, at(1, 1));
  struct Case {
    std::vector<std::string> names;
    double x;
    bool match;
  };
  for (const Case& c : std::vector<Case>{{{"path", "water"}, 1, true},
                                         {{"water", "path"}, 1, true},
                                         // The rule counts names, it does not pair them.
                                         {{"path", "path"}, 1, true},
                                         {{"path"}, 1, false},
                                         {{"path", "wall"}, 1, false},
                                         {{"path", "water"}, 2, false}})
    EXPECT_EQ(index->arrMatch(c.names, at(c.x, 1), key), c.match) << c.names.front() << "," << c.names.back();
  // The result has the first row's width times the number of rows, 3 * 2 = 6 entries; the short
  // second row leaves the last two at 0.
  EXPECT_EQ(index->linearize({{1, 2, 3}, {4}}), (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
}

// A model whose walk map is given; the path rule reads it.
class FixedMapModel : public BattleModel {
 public:
  Ref<kite::tile::KtTilemap> map;
  // Ignores its arguments, which is why the calls below can pass empty terrain lists and names.
  Ref<kite::tile::KtTilemap> getWalkMap(const std::vector<std::string>&, const std::string&,
                                        const std::string&, bool) override {
    return map;
  }
};

TEST_F(WalkMapTest, TheNextSquareIsTheLowestNeighbourBelowHereUpLeftRightDownOnTies) {
  auto model = std::make_shared<FixedMapModel>();
  auto step = [&](std::vector<int32_t> cells, int32_t x, int32_t y) {
    // Each call builds its own 3 by 3 map and destroys it after the query, so no case sees
    // another's values.
    model->map = make<kite::tile::KtTilemap>();
    model->map->loadMapFromArray(cells, 3, 3, std::string(WalkMapIndex::GRAPHIC), 1, 1,
                                 kite::tile::KtTilemapAutoTiling::OFF, 0, 0, 1);
    auto p = model->getNextPathTile(x, y, {}, "a", "", nullptr, false);
    model->map->destroy();
    return std::pair<int32_t, int32_t>(int32_t(p->x), int32_t(p->y));
  };
  using P = std::pair<int32_t, int32_t>;
  // The centre holds 5; up, left, right, down around it.
  EXPECT_EQ(step({9, 4, 9, 4, 5, 3, 9, -1, 9}, 1, 1), P(2, 1)) << "right is lowest";
  // Up and left both hold 4. Down holds -1, which is lower but means no way, so negative squares
  // are passed over.
  EXPECT_EQ(step({9, 4, 9, 4, 5, 6, 9, -1, 9}, 1, 1), P(1, 0)) << "up wins the tie with left";
  EXPECT_EQ(step({9, 9, 9, 3, 5, 3, 9, 3, 9}, 1, 1), P(0, 1)) << "left before right and down";
  // Only a strictly lower value counts as progress; taking equal ones could send an enemy back and
  // forth.
  EXPECT_EQ(step({9, 5, 9, 5, 5, 5, 9, 5, 9}, 1, 1), P(1, 1)) << "an equal value is never taken";
  EXPECT_EQ(step({9, 1, 9, 1, 0, 1, 9, 1, 9}, 1, 1), P(1, 1)) << "the target stays";
  // The neighbours' -2 is below the centre's -1, yet they are walls and must not be entered.
  EXPECT_EQ(step({9, -2, 9, -2, -1, -2, 9, -2, 9}, 1, 1), P(1, 1)) << "a cut-off square stays";
  // From value 1 at the left edge the choice is up 2, right 9 or down 0, so down wins.
  EXPECT_EQ(step({2, 9, 9, 1, 9, 9, 0, 9, 9}, 0, 1), P(0, 2)) << "column 0 has no left";
  model->map = nullptr;
  // The target (9, 9) is passed in but not returned: with no map the answer is the enemy's own
  // square.
  auto none = model->getNextPathTile(4, 2, {}, "a", "", make<KtPoint>(9.0, 9.0), false);
  EXPECT_EQ(none->x, 4) << "without a walk map the enemy keeps its square";
  EXPECT_EQ(none->y, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
