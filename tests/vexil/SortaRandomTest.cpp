/*
 * Pins down a repeatable number source that walks a fixed table of 1024 entries, one per draw, and
 * scales each entry into the bounds asked for. The expected values follow from the table's order,
 * so changing an entry or drawing once more or less shifts every later result. Tests therefore
 * call `reset` to return to the first entry wherever they need a known draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/util/SortaRandom.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

TEST(SortaRandom, TableKeepsItsInvariants) {
  auto table = SortaRandom::getInts();
  ASSERT_EQ(table.size(), 1024u);
  EXPECT_EQ(std::set<int32_t>(table.begin(), table.end()).size(), 1024u) << "all distinct";
  // Strict limits keep entry / SCALE above 0 and below 1, so a scaled integer cannot land past its
  // upper bound.
  for (int32_t v : table) {
    EXPECT_GT(v, 0);
    EXPECT_LT(v, SortaRandom::SCALE);
  }
  auto [lo, hi] = std::minmax_element(table.begin(), table.end());
  EXPECT_EQ(*lo, 89589);
  EXPECT_EQ(lo - table.begin(), 429);
  EXPECT_EQ(*hi, 16774491);
  EXPECT_EQ(hi - table.begin(), 468);
  EXPECT_EQ(std::vector<int32_t>(table.begin(), table.begin() + 8),
            (std::vector<int32_t>{10182038, 657294, 3743001, 6665145, 8819570, 12385671, 16444367,
                                  8866968}));
  EXPECT_EQ(std::vector<int32_t>(table.begin() + 1020, table.end()),
            (std::vector<int32_t>{9302899, 7507898, 13800886, 2095643}));
}

TEST(SortaRandom, DrawsWalkTheTableAndWrapAfterOneCycle) {
  auto r = make<SortaRandom>();
  const std::vector<int32_t> first{10182038, 657294,   3743001,  6665145,
                                   8819570,  12385671, 16444367, 8866968};
  for (int32_t expected : first) EXPECT_EQ(r->next(), expected);
  r->reset();
  for (int i = 0; i < 1023; ++i) r->next();
  EXPECT_EQ(r->next(), 2095643) << "draw 1024";
  EXPECT_EQ(r->next(), 10182038) << "draw 1025 starts the cycle again";
  r->pos = -5;  // a position written out of range restarts the table instead of reading outside
  EXPECT_EQ(r->next(), 10182038);
}

TEST(SortaRandom, ScaledDrawsGiveTheGoldenValues) {
  auto r = make<SortaRandom>();
  // The span counts both ends, so the entry is multiplied by SCALE + 1 and divided by SCALE:
  // 10182038.6, which floors back to 10182038.
  EXPECT_EQ(r->_int(), 10182038) << "default bounds give the raw entry";
  r->reset();
  EXPECT_EQ(r->_int(0, SortaRandom::SCALE), 10182038);
  r->reset();
  // Ten values from 0 to 9: 10 * 0.6069 is 6.069, floored to 6.
  EXPECT_EQ(r->_int(0, 9), 6);
  r->reset();
  EXPECT_EQ(r->_int(9, 0), 6) << "bounds either way round";
  r->reset();
  EXPECT_EQ(r->_float(), 0.6068967942533966);
  r->reset();
  // -0.125 + 0.25 * 0.6069 gives 0.0267; floats are scaled by the plain difference of the bounds.
  EXPECT_EQ(r->_float(-0.125, 0.125), 0.02672419856334915);
  r->reset();
  EXPECT_EQ(r->_float(0, -0.25), -0.09827580143665085) << "bounds exchanged";
  // The battle model's pair for one spawned enemy, drawn in a row.
  r->reset();
  EXPECT_EQ(r->_float(-0.125, 0.125), 0.02672419856334915);
  EXPECT_DOUBLE_EQ(r->_float(0, -0.25), -0.25 + 0.25 * (657294.0 / SortaRandom::SCALE));
}

TEST(SortaRandom, EqualBoundsDoNotDraw) {
  auto r = make<SortaRandom>();
  std::vector<int32_t> list{5};
  EXPECT_EQ(r->_int(5, 5, &list), 5) << "the exclusion list is not looked at";
  EXPECT_EQ(r->_float(2.5, 2.5), 2.5);
  EXPECT_EQ(r->next(), 10182038) << "the position did not move";
}

TEST(SortaRandom, ExclusionListsRedraw) {
  auto r = make<SortaRandom>();
  std::vector<int32_t> six{6};
  // The second entry gives 10 * 0.0392, floored to 0. A skipped draw still uses up its entry,
  // hence position 2.
  EXPECT_EQ(r->_int(0, 9, &six), 0) << "first draw (6) skipped, second gives 0";
  EXPECT_EQ(r->pos, 2);

  r->reset();
  std::vector<int32_t> none;
  EXPECT_EQ(r->_int(0, 9, &none), 6) << "an empty list accepts the first value";
  EXPECT_EQ(r->pos, 1);

  r->reset();
  // Floats are excluded by exact equality, so the list holds the very value the first draw gives.
  std::vector<double> first{0.6068967942533966};
  EXPECT_EQ(r->_float(0, 1, &first), 657294.0 / SortaRandom::SCALE);
}

TEST(SortaRandom, ExclusionOfEveryReachableValueRaisesInsteadOfLoopingForEver) {
  auto r = make<SortaRandom>();
  // The range 3 to 4 has just these two values, so no draw can be accepted.
  std::vector<int32_t> both{3, 4};
  try {
    r->_int(3, 4, &both);
    FAIL() << "expected an error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("from 3 to 4"), std::string::npos) << e.what();
  }
  std::vector<double> all;
  // The same division a draw from 0 to 1 makes, so each entry of the table is excluded.
  for (int32_t v : SortaRandom::getInts()) all.push_back(v / double(SortaRandom::SCALE));
  EXPECT_THROW(r->_float(0, 1, &all), vellum::core::Error);
}

TEST(SortaRandom, TheFullThirtyTwoBitSpanScales) {
  auto r = make<SortaRandom>();
  // The span 2^32 does not fit in 32 bits; computed in 64 it scales like any other.
  EXPECT_EQ(r->_int(INT32_MIN, INT32_MAX),
            static_cast<int32_t>(std::floor(INT32_MIN + 4294967296.0 * (10182038.0 / 16777215))));
  // There is no reset in between, so this uses the second entry, with the bounds exchanged.
  EXPECT_EQ(r->_int(INT32_MAX, INT32_MIN),
            static_cast<int32_t>(std::floor(INT32_MIN + 4294967296.0 * (657294.0 / 16777215))));
}

TEST(SortaRandom, InstancesShareTheTableButNotThePosition) {
  auto a = make<SortaRandom>();
  auto b = make<SortaRandom>();
  a->next();
  a->next();
  EXPECT_EQ(b->next(), 10182038);
  // The third entry: b's draw did not move a.
  EXPECT_EQ(a->next(), 3743001);
}

}  // namespace
}  // namespace com::corvanta::vexil
