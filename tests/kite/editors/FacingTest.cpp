/*
 * Checks the conversions between direction text, integer codes and facings in both directions.
 * Text is read loosely, while an integer counts only if it is one of the eight directions;
 * unrecognised input yields no direction instead of an error.
 */
#include "kite/editors/Facing.h"

#include <gtest/gtest.h>

namespace kite::editors {
namespace {

TEST(Facing, ParsesEverySpellingAndNothingElse) {
  // Case, spaces, hyphens, underscores and plus signs do not count, even inside a word, so
  // "up-per_le ft" still gives 257. "n" is UP but a lone "u" is nothing, and "left,right" gives 0.
  const std::pair<std::optional<std::string>, int32_t> cases[] = {
      {"Upper-Left", 257}, {"UPPER LEFT", 257}, {"up+left", 257}, {"North_West", 257},
      {"NW", 257},         {"up-per_le ft", 257}, {" w ", Facing::LEFT}, {"LL", 4097},
      {"lr", 4112},        {"dl", 4097},        {"E", Facing::RIGHT}, {"s", Facing::DOWN},
      {"n", Facing::UP},   {"u", 0},            {"U", 0},             {"", 0},
      {"none", 0},         {"center", 0},       {"---", 0},           {std::nullopt, 0},
      {"left,right", 0},
  };
  for (const auto& [text, facing] : cases)
    EXPECT_EQ(Facing::fromStr(text), facing) << text.value_or("(missing)");
}

TEST(Facing, EveryTextFormParsesBack) {
  for (int32_t f : {Facing::NONE, Facing::LEFT, Facing::RIGHT, Facing::UP, Facing::DOWN,
                    Facing::UP_LEFT, Facing::UP_RIGHT, Facing::DOWN_LEFT, Facing::DOWN_RIGHT}) {
    EXPECT_EQ(Facing::fromStr(Facing::toDirectionStr(f)), f) << Facing::toDirectionStr(f);
    EXPECT_EQ(Facing::fromStr(Facing::toCardinalStr(f)), f) << Facing::toCardinalStr(f);
  }
}

TEST(Facing, OnlyTheEightDirectionsAreFacings) {
  EXPECT_EQ(Facing::fromInt(17), Facing::NONE);
  EXPECT_EQ(Facing::fromInt(0), Facing::NONE);
  EXPECT_EQ(Facing::fromInt(-1), Facing::NONE);
  EXPECT_EQ(Facing::fromInt(4097), Facing::DOWN_LEFT);
  EXPECT_EQ(Facing::toDirectionStr(17), "none");
  EXPECT_EQ(Facing::toCardinalStr(17), "none");
  EXPECT_EQ(Facing::toDirectionStr(272), "upper_right");
  EXPECT_EQ(Facing::toCardinalStr(272), "north_east");
  EXPECT_EQ(Facing::SOUTH_WEST, Facing::DOWN_LEFT);
}

}  // namespace
}  // namespace kite::editors
