/*
 * Pins down the lenient conversions that project files go through. Values and JSON members are
 * turned into integers, floats, booleans or text by fixed rules, and the tables show where a bad
 * input gives a default, zero, NaN or an exception. Member readers go through the member's text
 * first, so their result can differ from converting the same value directly. The last test covers
 * the lookups that turn symbols and node type names into enum values.
 */
#include "colloquy/DynamicHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "colloquy/ColloquyHelper.h"
#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"

namespace colloquy {
namespace {

using Json = nlohmann::ordered_json;
using vellum::core::Dynamic;

// Values as the project reader holds them: integers and doubles stay apart.
Dynamic json(const char* text) {
  return vellum::core::JsonReader::toDynamic(Json::parse(text));
}

// Text is read as far as it forms a number, so "12abc" gives 12 and "abc" gives 0. A hex prefix
// counts just at the very start: " 0x10" is read as decimal and stops at the x, giving 0. Numbers
// beyond 32 bits keep their low bits, so 4294967297, which is 2^32 + 1, becomes 1. Fractions are
// cut towards zero.
TEST(DynamicHelperTest, ToIntReadsTextsByTheOneIntegerRuleAndTruncatesNumbers) {
  struct Case {
    Dynamic value;
    int32_t expected;
  };
  const Case cases[] = {
      {"0x1F", 31},        {"0X1f", 31},  {" 42", 42},          {"", 0},       {"12abc", 12},
      {"3.7", 3},          {"-1", -1},    {"abc", 0},           {" 0x10", 0},  {"4294967297", 1},
      {true, 1},           {false, 0},    {json("3.9"), 3},     {json("-3.9"), -3},
      {json("4294967297"), 1},            {Dynamic(), 0},       {Dynamic::array(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toString());
    EXPECT_EQ(DynamicHelper::toInt(c.value), c.expected);
  }
}

TEST(DynamicHelperTest, ToFloatReadsDecimalTextsAndGivesNaNForNone) {
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat("abc")));
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat("")));
  // Leading space is skipped, the exponent is applied (2.5 times 10) and reading stops at the x.
  EXPECT_EQ(DynamicHelper::toFloat(" 2.5e1x"), 25.0);
  EXPECT_EQ(DynamicHelper::toFloat(true), 1.0);
  EXPECT_EQ(DynamicHelper::toFloat(7), 7.0);
  EXPECT_EQ(DynamicHelper::toFloat(json("0.25")), 0.25);
  // Null is zero, unlike the empty text above, which is NaN.
  EXPECT_EQ(DynamicHelper::toFloat(Dynamic()), 0.0);
}

// Among numbers, one is true, while zero and even 2 are false. Text is true for "1" or for "true"
// in any of the letter cases tried, and other text is false without an exception. A fractional
// double is the input that throws.
TEST(DynamicHelperTest, ToBoolTellsAWholeDoubleFromAFractionalOne) {
  struct Case {
    Dynamic value;
    bool expected;
  };
  const Case cases[] = {
      {json("1.0"), true}, {json("0.0"), false}, {json("1"), true},  {json("2"), false},
      {"TRUE", true},      {"True", true},       {"1", true},        {"yes", false},
      {"", false},         {true, true},         {Dynamic(), false}, {Dynamic::map(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toString());
    EXPECT_EQ(DynamicHelper::toBool(c.value), c.expected);
  }
  try {
    DynamicHelper::toBool(json("0.5"));
    ADD_FAILURE() << "a fractional double is no boolean";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "Invalid Cast");
  }
}

// A member that is present but null gives no text, while a missing one gives the default. Callers
// can thus tell the two apart.
TEST(DynamicHelperTest, MembersReadThroughTheirTextWhateverTheirKind) {
  const Json object = Json::parse(R"({"whole": 2.0, "half": 0.5, "big": 3000000000,
      "yes": true, "none": null, "text": "a b", "list": [1, "x"], "hex": "0x10"})");
  struct Case {
    const char* member;
    std::optional<std::string> text;
  };
  const Case cases[] = {{"whole", "2"},      {"half", "0.5"},  {"big", "3000000000"},
                        {"yes", "true"},     {"none", {}},     {"text", "a b"},
                        {"missing", "dflt"}, {"list", "[1,x]"}, {"hex", "0x10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(DynamicHelper::jsonVar(object, c.member, "dflt"), c.text);
  }
  EXPECT_EQ(DynamicHelper::textMember(object, "none"), "null") << "a null text member";
  // The null member is read as text that holds no number, giving 0. The default -1 is kept for a
  // missing member.
  EXPECT_EQ(DynamicHelper::intMember(object, "none", -1), 0) << "present, so no default";
  EXPECT_EQ(DynamicHelper::intMember(object, "text", -1), 0);
  EXPECT_EQ(DynamicHelper::intMember(object, "missing", -1), -1);
  EXPECT_EQ(DynamicHelper::intMember(object, "hex", -1), 16);
  // Converting the boolean itself with toInt would give 1.
  EXPECT_EQ(DynamicHelper::intMember(object, "yes", -1), 0) << "the text true is no number";
  EXPECT_TRUE(DynamicHelper::boolMember(object, "yes", false));
  // Going through text also avoids the exception that toBool throws for the double 0.5.
  EXPECT_FALSE(DynamicHelper::boolMember(object, "half", true)) << "the text 0.5 is false";
  EXPECT_TRUE(DynamicHelper::boolMember(object, "missing", true));
  for (const char* notObject : {"5", "null", "\"text\"", "[1]"}) {
    SCOPED_TRACE(notObject);
    EXPECT_EQ(DynamicHelper::jsonVar(Json::parse(notObject), "whole", "d"), "d")
        << "no object, no members";
    EXPECT_FALSE(DynamicHelper::jsonArray(Json::parse(notObject), "whole",
                                          [](const Json&) { return 1; }));
  }
  EXPECT_FALSE(DynamicHelper::jsonArray(object, "text", [](const Json&) { return 1; }));
  // The callback receives the whole array and not its elements one by one, so its result here is
  // the size 2.
  EXPECT_EQ(DynamicHelper::jsonArray(object, "list", [](const Json& a) { return a.size(); }), 2u);
}

// Conditions and operators must match exactly, without trimming. The two tables don't overlap on
// equality: "=" is an operator but no condition, and "==" the reverse. Node type names ignore
// case, but "custom" is not accepted from text.
TEST(ColloquyHelperTest, TextTablesGiveUnknownForAnythingElse) {
  EXPECT_EQ(ColloquyHelper::toCondition("=="), Condition::EQUAL);
  EXPECT_EQ(ColloquyHelper::toCondition("!="), Condition::NOT_EQUAL);
  EXPECT_EQ(ColloquyHelper::toCondition("<"), Condition::LESS_THAN);
  EXPECT_EQ(ColloquyHelper::toCondition(">"), Condition::GREATER_THAN);
  EXPECT_EQ(ColloquyHelper::toCondition("<="), Condition::LESS_THAN_EQUAL);
  EXPECT_EQ(ColloquyHelper::toCondition(">="), Condition::GREATER_THAN_EQUAL);
  EXPECT_EQ(ColloquyHelper::toOperator("="), Operator::SET);
  EXPECT_EQ(ColloquyHelper::toOperator("+"), Operator::INCREMENT);
  EXPECT_EQ(ColloquyHelper::toOperator("-"), Operator::DECREMENT);
  EXPECT_EQ(ColloquyHelper::toTreeNodeType("Branch"), TreeNodeType::BRANCH);
  EXPECT_EQ(ColloquyHelper::toTreeNodeType("TEXT"), TreeNodeType::TEXT);
  EXPECT_EQ(ColloquyHelper::toTreeNodeType("set"), TreeNodeType::SET);
  for (const char* text : {"=", " ==", "=<", "null", ""})
    EXPECT_EQ(ColloquyHelper::toCondition(text), Condition::UNKNOWN) << text;
  for (const char* text : {"==", "SET", "null", ""})
    EXPECT_EQ(ColloquyHelper::toOperator(text), Operator::UNKNOWN) << text;
  for (const char* text : {"custom", "CUSTOM", " text", "null", ""})
    EXPECT_EQ(ColloquyHelper::toTreeNodeType(text), TreeNodeType::UNKNOWN) << text;
  // An absent text is what jsonVar gives for a null member, so it has to map to UNKNOWN as well.
  EXPECT_EQ(ColloquyHelper::toCondition(std::nullopt), Condition::UNKNOWN);
  EXPECT_EQ(ColloquyHelper::toOperator(std::nullopt), Operator::UNKNOWN);
  EXPECT_EQ(ColloquyHelper::toTreeNodeType(std::nullopt), TreeNodeType::UNKNOWN);
}

}  // namespace
}  // namespace colloquy
