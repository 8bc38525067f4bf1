/*
 * Checks how creature-related texts and numbers are read and that signal and state values keep
 * their numbers. Enemy types match exact lower-case texts, while damage signals ignore letter case
 * and accept several spellings. In both, unrecognised input ends in an unknown value, not in an
 * error.
 */
#include <gtest/gtest.h>

#include <string>

#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/DefenderSignal.h"
#include "vexil/enums/EnemySignal.h"
#include "vexil/enums/EnemyState.h"
#include "vexil/enums/EnemyType.h"

namespace com::corvanta::vexil::enums {
namespace {

std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(EnemyType, MatchesOnlyLowerCaseTexts) {
  // "Boss" and "BOSS" must not match, so adding case folding would break this table. Empty and
  // absent texts both give UNKNOWN.
  const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
      {"boss", EnemyType::BOSS},
      {"no_end_damage", EnemyType::NO_END_DAMAGE},
      {"nuke_on_kill", EnemyType::NUKE_ON_KILL},
      {"apc", EnemyType::APC},
      {"Boss", EnemyType::UNKNOWN},
      {"BOSS", EnemyType::UNKNOWN},
      {"max_end_hit", EnemyType::UNKNOWN},
      {"unknown", EnemyType::UNKNOWN},
      {"", EnemyType::UNKNOWN},
      {std::nullopt, EnemyType::UNKNOWN},
  };
  for (const auto& [text, type] : cases) EXPECT_EQ(EnemyType::fromString(text), type) << show(text);
}

// Samples taken from the start, middle and later part of each set; inserting an entry ahead of a
// sampled one shifts its number and fails here.
TEST(CreatureSignals, CodesAndIndexes) {
  EXPECT_EQ(EnemySignal::REACH_END, 0);
  EXPECT_EQ(EnemySignal::MAKE_REWARD, 5);
  EXPECT_EQ(EnemySignal::START_SWIM, 7);
  EXPECT_EQ(static_cast<int>(EnemyState::WALK), 0);
  EXPECT_EQ(static_cast<int>(EnemyState::SIT), 3);
  EXPECT_EQ(static_cast<int>(EnemyState::ANIM_OFF), 5);
  EXPECT_EQ(static_cast<int>(DefenderSignal::START_KILL), 0);
  EXPECT_EQ(static_cast<int>(DefenderSignal::DAMAGED), 2);
}

TEST(DamageSignal, SpellingsAndRange) {
  // The first dot signal has four spellings here, "dot", "DOT1", "Dot_1" and their like, all
  // giving 4. "dot3" doesn't exist, and the trailing blank in "normal " is not trimmed.
  const std::pair<std::optional<std::string_view>, int32_t> texts[] = {
      {"normal", 0},      {"dot", 4},      {"DOT1", 4},     {"Dot_1", 4},
      {"dot2", 5},        {"dot_2", 5},    {"troll", 11},   {"trollol", 11},
      {"save", 17},       {"Saved", 17},   {"psi", 16},     {"exalted_barrier", 15},
      {"bleed_big", 7},   {"dot3", -1},    {"normal ", -1}, {"", -1},
      {std::nullopt, -1}, {"unknown", -1},
  };
  for (const auto& [text, code] : texts)
    EXPECT_EQ(DamageSignal::fromString(text), code) << show(text);

  // Valid codes run from 0 to 17. 17 and 18 test the upper edge, and INT32_MIN shows that the
  // range check covers extreme negatives. Construction applies the same check as fromInt.
  const std::pair<int32_t, int32_t> ints[] = {
      {0, DamageSignal::NORMAL}, {17, 17}, {18, -1}, {-1, -1}, {-5, -1}, {INT32_MIN, -1}};
  for (const auto& [in, out] : ints) {
    EXPECT_EQ(DamageSignal::fromInt(in), out) << in;
    EXPECT_EQ(DamageSignal::_new(in), out) << in;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
