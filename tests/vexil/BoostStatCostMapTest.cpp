/*
 * Checks that a boost's cost row shares the stats map it is given instead of copying it, and what
 * destroying the row then does to that map.
 */
#include "vexil/party/BoostStatCostMap.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

TEST(BoostStatCostMapTest, KeepsTheGivenMapAndDestroyEmptiesItForEveryHolder) {
  auto stats = std::make_shared<std::map<std::string, double>>(
      std::map<std::string, double>{{"attack", 2}, {"cost", 15}});
  auto row = vellum::core::make<BoostStatCostMap>(15.0, stats);
  EXPECT_EQ(row->cost, 15);
  EXPECT_EQ(row->stats, stats);
  (*stats)["range"] = 1;
  EXPECT_EQ(row->stats->size(), 3u);
  row->destroy();
  EXPECT_FALSE(row->stats);
  EXPECT_TRUE(stats->empty());
  // The row's stats are already null here, so a repeated destroy must do nothing.
  row->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
