/*
 * Checks how text from outside becomes battle constants and numeric codes, and how codes become
 * names again. The first test runs parsers that return text through one table, as they have the
 * same signature. The next two cover parsers that return a code and accept either a name or a
 * number, and the last compares their lookup maps with the member lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "vexil/enums/BattleCondition.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/enums/SpellType.h"
#include "vexil/enums/TutTrigger.h"

namespace com::corvanta::vexil::enums {
namespace {

// Keeps an empty text apart from an absent one in failure messages, as the tables hold both.
std::string show(std::optional<std::string_view> t) {
  return t ? "\"" + std::string(*t) + "\"" : "(absent)";
}

TEST(BattleTexts, FoldedOrAsWritten) {
  using Parse = std::string (*)(std::optional<std::string_view>);
  struct Case {
    Parse parse;
    std::optional<std::string_view> text;
    std::string_view result;
  };
  // Signals, conditions and spell types ignore case, but TutTrigger takes "victory" and not
  // "VICTORY". These parsers do not turn blanks into underscores, so "kill all" is unknown.
  const Case cases[] = {
      {BattleSignal::fromString, "VICTORY", BattleSignal::VICTORY},
      {BattleSignal::fromString, "lose_perfect", BattleSignal::LOSE_PERFECT},
      {BattleSignal::fromString, "Defeat", BattleSignal::DEFEAT},
      {BattleSignal::fromString, "", BattleSignal::UNKNOWN},
      {BattleSignal::fromString, std::nullopt, BattleSignal::UNKNOWN},
      {BattleCondition::fromString, "KILL_ALL", BattleCondition::KILL_ALL},
      {BattleCondition::fromString, "kill all", BattleCondition::UNKNOWN},
      {SpellType::fromString, "ZAP", SpellType::ZAP},
      {SpellType::fromString, "Global", SpellType::GLOBAL},
      {SpellType::fromString, "unknown", SpellType::UNKNOWN},
      {SpellType::fromString, "", SpellType::UNKNOWN},
      {TutTrigger::fromString, "victory", TutTrigger::VICTORY},
      {TutTrigger::fromString, "VICTORY", TutTrigger::UNKNOWN},
      {TutTrigger::fromString, std::nullopt, TutTrigger::UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(c.parse(c.text), c.result) << show(c.text);
  EXPECT_EQ(SpellType::toUpperCase(SpellType::ZAP), "ZAP");
  EXPECT_EQ(SpellType::toUpperCase(SpellType::GLOBAL), "GLOBAL");
}

TEST(SpecialRuleType, NameTableParse) {
  // Names are matched without regard to case, with blanks and dashes read as underscores. Text
  // that is no name is read as a leading number: "3rd" gives 3, "0x2" gives 2, and "7" gives 7
  // although no member has that code. With no number either, the result is -1.
  const std::pair<std::optional<std::string_view>, int32_t> cases[] = {
      {"psi shield", 0},  {"ice-and-fire", 1}, {"PERMADEATH", 2}, {"Mute", 3}, {"secret", 4},
      {"UNKNOWN", -1},    {"loud", -1},        {"4", 4},          {"7", 7},    {"12", 12},
      {"0x2", 2},         {"3rd", 3},          {"+", -1},         {"-", -1},   {"", -1},
      {std::nullopt, -1}, {"psi  shield", -1},  // two blanks make two underscores
  };
  for (const auto& [text, code] : cases)
    EXPECT_EQ(SpecialRuleType::fromString(text), code) << show(text);
  EXPECT_EQ(SpecialRuleType::toString(3), "MUTE");
  EXPECT_EQ(SpecialRuleType::toString(-1), "UNKNOWN");
  // A code without a member gives no name at all, unlike -1, which is named "UNKNOWN".
  EXPECT_EQ(SpecialRuleType::toString(5), std::nullopt);
}

TEST(SpecialAbilityType, NameTableParseAndPrint) {
  EXPECT_EQ(SpecialAbilityType::fromString("AUGMENT_FLAVOR"), 3);
  EXPECT_EQ(SpecialAbilityType::fromString("place interactive"), 11);
  EXPECT_EQ(SpecialAbilityType::fromString("Random-Flavor"), 9);
  // A number is not checked against the members, so 42 passes.
  EXPECT_EQ(SpecialAbilityType::fromString("42"), 42);
  EXPECT_EQ(SpecialAbilityType::toString(11), "PLACE_INTERACTIVE");
  EXPECT_EQ(SpecialAbilityType::toString(-1), "UNKNOWN");
  EXPECT_EQ(SpecialAbilityType::toString(12), std::nullopt);
}

TEST(NameTables, HoldExactlyTheMembers) {
  // Every member's name and code, both ways, and nothing else.
  auto check = [](const auto& members, const auto& names, const auto& codes) {
    // Equal sizes, together with every member being found below, leave no room for extra entries
    // in either map.
    EXPECT_EQ(names.size(), members.size());
    EXPECT_EQ(codes.size(), members.size());
    for (const auto& m : members) {
      // at() throws for a missing key, which fails the test instead of adding an entry.
      EXPECT_EQ(names.at(std::string(m.name)), m.code) << m.name;
      EXPECT_EQ(codes.at(m.code), m.name);
    }
    EXPECT_EQ(members.back().name, "UNKNOWN");
  };
  check(SpecialRuleType::MEMBERS, SpecialRuleType::fromStringMap(), SpecialRuleType::toStringMap());
  check(SpecialAbilityType::MEMBERS, SpecialAbilityType::fromStringMap(),
        SpecialAbilityType::toStringMap());
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
