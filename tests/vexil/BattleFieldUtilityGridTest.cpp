// The grid helpers, the seeded generator and the neighbour codes.
#include <gtest/gtest.h>

#include <vector>

#include "vexil/battle/BattleFieldUtility.h"

namespace com::corvanta::vexil {
namespace {

using B = BattleFieldUtility;
using Grid = std::vector<int32_t>;

TEST(BattleFieldUtilityGrid, AddressesAndReads) {
  // The address is x + y * width: 2 + 3 * 10 = 32. Without the range check, x = 10 in row 0 would
  // silently address the first cell of row 1.
  EXPECT_EQ(B::arrayXY(2, 3, 10, 5), 32);
  EXPECT_EQ(B::arrayXY(10, 0, 10, 5), -1);
  EXPECT_EQ(B::arrayXY(0, -1, 10, 5), -1);
  EXPECT_EQ(B::arrayXY(0, 5, 10, 5), -1);
  Grid short5 = {1, 2, 3, 4, 5};
  EXPECT_EQ(B::readIntArrayXY(short5, 1, 1, 3, 3), 5);
  EXPECT_EQ(B::readIntArrayXY(short5, 2, 1, 3, 3), -1) << "inside the grid, beyond the list";
  EXPECT_EQ(B::readIntArrayXY(short5, -1, 0, 3, 3), -1);
}

TEST(BattleFieldUtilityGrid, NeighboursClampToTheEdge) {
  Grid g = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  // The height comes before the width here, the reverse of arrayXY. Column and row are clamped
  // separately: from index 1, a step of (1, 1) reaches column 2 of row 1, index 5, value 6.
  EXPECT_EQ(B::getNeighbor(g, 0, 2, 3, -1, -1), 1);
  EXPECT_EQ(B::getNeighbor(g, 5, 2, 3, 1, 1), 6);
  EXPECT_EQ(B::getNeighbor(g, 1, 2, 3, 1, 1), 6);
  EXPECT_EQ(B::getNeighbor(g, 4, 2, 3, -5, -5), 1);
  EXPECT_EQ(B::getNeighbor(Grid{1, 2}, 0, 2, 3, 0, 1), 0) << "beyond a short list";
  // A corner whose clamped neighbours are itself and its inner neighbours.
  Grid c = {7, 7, 0, 7, 7, 0, 0, 0, 0};
  EXPECT_TRUE(B::checkNeighborsInIntArray(c, 0, 3, 3, 7, true));
  EXPECT_FALSE(B::checkNeighborsInIntArray(c, 4, 3, 3, 7, true));
  // With the last argument false the check is reversed: no neighbour may hold the value. Cell 8 of
  // c fails because its north-west neighbour, cell 4, is a 7.
  EXPECT_TRUE(B::checkNeighborsInIntArray(Grid(9, 0), 4, 3, 3, 7, false));
  EXPECT_FALSE(B::checkNeighborsInIntArray(c, 8, 3, 3, 7, false));
}

TEST(BattleFieldUtilityGrid, ReduceNumberKeepsCornersOnlyWithoutTheirEdges) {
  // Bit 1 is the filled centre; 2, 4, 8 and 16 are north, east, south and west; 32, 64, 128 and
  // 256 are north-east, south-east, south-west and north-west. A filled centre drops the rest, and
  // a filled edge drops the two corners beside it: north drops 32 and 256.
  const std::pair<int32_t, int32_t> cases[] = {{1 + 2 + 32, 1},
                                               {2 + 32 + 64, 2 + 64},
                                               {2 + 4 + 32 + 64 + 256, 2 + 4},
                                               {32, 32},
                                               {8 + 128 + 64 + 256, 8 + 256},
                                               {16 + 256 + 128 + 32, 16 + 32},
                                               {480, 480},
                                               {0, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(B::reduceNumber(in), out) << in;
}

TEST(BattleFieldUtilityGrid, GestaltAndSeededSequence) {
  // Each value is weighted by its index, so order matters: 5 * 0 + 7 * 1 + 9 * 2 = 25.
  EXPECT_EQ(B::getTileSheetGestalt({5, 7, 9}), 25);
  EXPECT_EQ(B::getTileSheetGestalt({}), 0);
  // Wraps at 32 bits.
  EXPECT_EQ(B::getTileSheetGestalt({0, 0x7FFFFFFF, 1}), int32_t(0x80000001u));
  B::rand_init(12345);
  std::vector<double> first;
  for (int i = 0; i < 5; ++i) first.push_back(B::rand_lambda());
  B::rand_init(12345);
  for (double v : first) {
    double w = B::rand_lambda();
    EXPECT_EQ(w, v);
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 1);
  }
  B::rand_init(0);
  EXPECT_EQ(B::rand_lambda(), 0.5);
}

TEST(BattleFieldUtilityGrid, AutoMapCodes) {
  struct Case {
    Grid in;
    int32_t w, h;
    Grid out;
  };
  const Case cases[] = {
      // Only the centre filled.
      {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3, {64, 8, 128, 4, 1, 16, 32, 2, 256}},
      // North and north-east filled: 2, not 34.
      {{0, 1, 1, 0, 0, 0}, 3, 2, {4, 1, 1, 32, 2, 2}},
      // Nothing filled.
      {{0, 0, 0, 0}, 2, 2, {0, 0, 0, 0}},
      // Only value 1 counts as a filled neighbour; the centre counts when not 0.
      {{2, 0}, 2, 1, {1, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(B::autoMap(c.in, c.w, c.h), c.out);
}

TEST(BattleFieldUtilityGrid, RemapTable) {
  const auto& t = B::TILE_REMAP_ARRAY();
  // The table is indexed by reduced code, and the largest is 480, all four corners without an
  // edge.
  ASSERT_EQ(t.size(), 481u);
  EXPECT_EQ(t[0], -1);
  EXPECT_EQ(t[1], 4);
  EXPECT_EQ(t[2], 7);
  EXPECT_EQ(t[64], 0);
  EXPECT_EQ(t[480], 22);
  EXPECT_EQ(t[3], -1);
  int listed = 0;
  for (int32_t v : t) listed += v >= 0;
  // There are 46 reduced codes for an empty cell with a filled neighbour, plus code 1 for a filled
  // cell. Code 3 is unlisted because a filled centre drops its north bit.
  EXPECT_EQ(listed, 47);
}

}  // namespace
}  // namespace com::corvanta::vexil
