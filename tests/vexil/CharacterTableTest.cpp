/*
 * Checks a table that holds one column of numbers per stat name, indexed by level. A level outside
 * the column reads as 0, while an unknown name raises an error, so the two kinds of miss stay
 * distinct.
 */
#include "vexil/data/CharacterTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {
namespace {

// Returns an empty string when f raises nothing; exceptions other than Error pass through.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "";
}

TEST(CharacterTableTest, ColumnsStartAtZeroAndGrowForLargeLevels) {
  CharacterTable t(60, std::vector<std::string>{"hp", "attack"});
  EXPECT_EQ(t.getStat("hp", 59), 0);
  EXPECT_EQ(t.getStat("hp", 60), 0);
  t.setStat("hp", 75, 9.5);
  // Writing level 75 needs indices 0 to 75, hence 76 entries, with the gap from 60 filled with
  // zeros.
  ASSERT_EQ(t.column("hp")->size(), 76u);
  for (int32_t l = 60; l < 75; ++l) EXPECT_EQ(t.getStat("hp", l), 0) << l;
  EXPECT_EQ(t.getStat("hp", 75), 9.5);
  // Only that column grew.
  EXPECT_EQ(t.column("attack")->size(), 60u);
  // Index 0 is an entry like any other.
  t.setStat("attack", 0, 3);
  EXPECT_EQ(t.getStat("attack", 0), 3);
}

TEST(CharacterTableTest, NegativeLevelsChangeNothingAndReadZero) {
  CharacterTable t(4, std::vector<std::string>{"hp"});
  t.setStat("hp", -1, 7);
  EXPECT_EQ(*t.column("hp"), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(t.getStat("hp", -1), 0);
}

TEST(CharacterTableTest, UnknownNamesRaiseAndCaseCounts) {
  CharacterTable t(4, std::vector<std::string>{"hp"});
  EXPECT_EQ(errorOf([&] { t.getStat("HP", 1); }), "undefined stat (HP)");
  EXPECT_EQ(errorOf([&] { t.setStat("psi", 1, 2); }), "undefined stat (psi)");
  // The failed write left the existing column untouched.
  EXPECT_EQ(*t.column("hp"), (std::vector<double>(4, 0.0)));
}

TEST(CharacterTableTest, DefaultNamesAndDuplicates) {
  CharacterTable t(2);
  auto names = t.getList();
  // Sorted first, so the test does not depend on the order getList gives.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {
      "attack",     "attack_speed", "boost_attack", "boost_attack_speed",
      "boost_cost", "boost_range",  "defense_abs",  "dodge",
      "hp",         "psi",          "regen_abs"};
  EXPECT_EQ(names, expected);
  // A repeated name yields a single column.
  CharacterTable twice(3, std::vector<std::string>{"hp", "hp"});
  EXPECT_EQ(twice.getList().size(), 1u);
  EXPECT_EQ(twice.column("hp")->size(), 3u);
  twice.destroy();
  EXPECT_EQ(twice.data, nullptr);
  EXPECT_TRUE(twice.getList().empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
