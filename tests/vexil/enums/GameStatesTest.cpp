/*
 * Checks that game states can be read from text, printed and listed, and that screen ratio indexes
 * stay put. Parsing ignores letter case, takes a few alternative words and falls back to None.
 * Enumeration order, list order and printed texts are tied together, so a new state has to be
 * added to all of them at the same position.
 */
#include <gtest/gtest.h>

#include <string>

#include "vexil/enums/GameStates.h"
#include "vexil/util/ScreenRatio.h"

namespace com::corvanta::vexil::enums {
namespace {

std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(GameStates, SpellingsAndDefault) {
  // "PLAY" and "MAP" are alternative words for Battle and Overworld. Blanks count: "you got" and "
  // title" both end in None.
  const std::pair<std::optional<std::string_view>, GameState> cases[] = {
      {"PLAY", GameState::Battle},
      {"Battle", GameState::Battle},
      {"World", GameState::Overworld},
      {"MAP", GameState::Overworld},
      {"overworld", GameState::Overworld},
      {"YouGot", GameState::YouGot},
      {"Transition", GameState::Transition},
      {"none", GameState::None},
      {"", GameState::None},
      {std::nullopt, GameState::None},
      {"you got", GameState::None},
      {" title", GameState::None},
  };
  for (const auto& [text, state] : cases)
    EXPECT_EQ(GameStates::fromString(text), state) << show(text);
}

TEST(GameStates, ListTextsAndRoundTrip) {
  const std::string_view texts[] = {"battle", "title",  "overworld", "options",    "save", "town",
                                    "party",  "yougot", "cutscene",  "transition", "none"};
  auto list = GameStates::getList();
  // This has to be an ASSERT: the loop below indexes texts by the list's size, and a longer list
  // would read past the end of the array.
  ASSERT_EQ(list.size(), std::size(texts));
  EXPECT_EQ(list.front(), GameState::Battle);
  EXPECT_EQ(list.back(), GameState::None);
  for (size_t i = 0; i < list.size(); ++i) {
    // The enumerator's value must equal its position in the list.
    EXPECT_EQ(static_cast<size_t>(list[i]), i);
    EXPECT_EQ(GameStates::toString(list[i]), texts[i]);
    EXPECT_EQ(GameStates::fromString(GameStates::toString(list[i])), list[i]);
  }
  // Clearing the returned list must leave the next call complete.
  list.clear();
  EXPECT_EQ(GameStates::getList().size(), std::size(texts));
}

TEST(ScreenRatio, Indexes) {
  EXPECT_EQ(static_cast<int>(ScreenRatio::FourByThree), 0);
  EXPECT_EQ(static_cast<int>(ScreenRatio::SixteenByNine), 1);
  EXPECT_EQ(static_cast<int>(ScreenRatio::Unknown), 2);
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
