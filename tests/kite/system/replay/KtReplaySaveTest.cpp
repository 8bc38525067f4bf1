/*
 * Fills a replay's list by hand instead of parsing a text, and checks the exact text it saves as:
 * the seed line first, then one line for each record.
 */
#include <gtest/gtest.h>

#include "kite/system/replay/KtReplay.h"

namespace kite::system::replay {
namespace {

using vellum::core::make;

TEST(KtReplaySaveTest, TextFormOfTheRecords) {
  auto replay = make<KtReplay>();
  replay->create(77);
  EXPECT_FALSE(replay->save().has_value());
  replay->frames.push_back({12, std::vector<CodeValuePair>{{65, 2}}, nullptr});
  replay->frames.push_back({13, std::vector<CodeValuePair>{{65, 1}, {16, 2}}, nullptr});
  replay->frames.push_back({40, std::nullopt, make<MouseRecord>(320, -5, 1, 0)});
  replay->frames.push_back(
      {41, std::vector<CodeValuePair>{{65, 1}}, make<MouseRecord>(320, -4, 1, 0)});
  // Pushing into `frames` directly leaves the count behind, so it is set here.
  replay->frameCount = 4;
  EXPECT_EQ(replay->save(), "77\n12k65:2m\n13k65:1,16:2m\n40km320,-5,1,0\n41k65:1m320,-4,1,0\n");
}

}  // namespace
}  // namespace kite::system::replay
