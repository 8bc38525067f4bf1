/*
 * Checks how a typed variable converts, stores and compares values. Most tests build a variable,
 * give it a type, write through set_value and read back through get_value or test, so the
 * conversion rules show up as expected results. The type picks both the conversion and the store
 * that is read, so it has to be set before any value is written. The last test covers variables
 * read from JSON, whose defaults differ from those of variables made in code.
 */
#include "colloquy/ColloquyVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vellum/core/Error.h"
#include "vellum/core/JsonReader.h"

namespace colloquy {
namespace {

using Json = nlohmann::ordered_json;
using vellum::core::Dynamic;
using vellum::core::Ref;

// The type is assigned before set_value, because the value is converted by the type the variable
// has at that moment.
Ref<ColloquyVariable> variable(ColloquyVariableType type, const Dynamic& value) {
  auto v = vellum::core::make<ColloquyVariable>();
  v->type = type;
  v->set_value(value);
  return v;
}

// Parsing a literal keeps the JSON number kind, so "2" arrives as an integer and "2.0" as a
// double.
Dynamic json(const char* text) {
  return vellum::core::JsonReader::toDynamic(Json::parse(text));
}

// The held value is the left operand: 5 LESS_THAN "7" asks whether 5 < 7. For INT, "5.9" is cut to
// 5 and so equals 5. For FLOAT, "abc" becomes NaN, which fails each comparison but NOT_EQUAL. BOOL
// and STRING have no order here, so false LESS_THAN "true" and "a" LESS_THAN "b" are both false.
// UNKNOWN is false even for equal values.
TEST(ColloquyVariableTest, TestConvertsTheGivenValueToTheVariablesType) {
  using enum Condition;
  struct Case {
    ColloquyVariableType type;
    Dynamic held;
    Dynamic given;
    Condition condition;
    bool expected;
  };
  const Case cases[] = {
      {ColloquyVariableType::INT, 5, "7", LESS_THAN, true},
      {ColloquyVariableType::INT, 5, "7", GREATER_THAN_EQUAL, false},
      {ColloquyVariableType::INT, 5, "5.9", EQUAL, true},
      {ColloquyVariableType::INT, 5, json("5.9"), EQUAL, true},
      {ColloquyVariableType::INT, 5, "5", UNKNOWN, false},
      {ColloquyVariableType::FLOAT, 0, "abc", EQUAL, false},
      {ColloquyVariableType::FLOAT, 0, "abc", LESS_THAN, false},
      {ColloquyVariableType::FLOAT, 0, "abc", GREATER_THAN_EQUAL, false},
      {ColloquyVariableType::FLOAT, 0, "abc", NOT_EQUAL, true},
      {ColloquyVariableType::FLOAT, json("1.5"), "1.25", GREATER_THAN, true},
      {ColloquyVariableType::BOOL, false, "FALSE", EQUAL, true},
      {ColloquyVariableType::BOOL, false, "yes", EQUAL, true},
      {ColloquyVariableType::BOOL, false, "true", LESS_THAN, false},
      {ColloquyVariableType::BOOL, false, "true", NOT_EQUAL, true},
      {ColloquyVariableType::STRING, "", Dynamic(), EQUAL, false},
      {ColloquyVariableType::STRING, "null", Dynamic(), EQUAL, true},
      {ColloquyVariableType::STRING, "a", "A", EQUAL, false},
      {ColloquyVariableType::STRING, "a", "b", LESS_THAN, false},
      {ColloquyVariableType::STRING, "2", json("2.0"), EQUAL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held.toString() + " against " + c.given.toString() + " under " +
                 std::to_string(static_cast<int>(c.condition)));
    EXPECT_EQ(variable(c.type, c.held)->test(c.given, c.condition), c.expected);
  }
}

TEST(ColloquyVariableTest, SetValueStoresAndReturnsTheConvertedValue) {
  struct Case {
    ColloquyVariableType type;
    Dynamic given;
    Dynamic expected;
    // The kind is compared on its own, so the result doesn't depend on whether Dynamic equality
    // tells 2 from 2.0.
    Dynamic::Kind kind;
  };
  const Case cases[] = {
      {ColloquyVariableType::STRING, Dynamic(), "null", Dynamic::Kind::String},
      {ColloquyVariableType::STRING, json("2.5"), "2.5", Dynamic::Kind::String},
      {ColloquyVariableType::STRING, true, "true", Dynamic::Kind::String},
      {ColloquyVariableType::INT, "0x10", 16, Dynamic::Kind::Int},
      {ColloquyVariableType::INT, json("-2.5"), -2, Dynamic::Kind::Int},
      {ColloquyVariableType::FLOAT, json("2"), 2.0, Dynamic::Kind::Float},
      {ColloquyVariableType::BOOL, "True", true, Dynamic::Kind::Bool},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.toString());
    auto v = vellum::core::make<ColloquyVariable>();
    v->type = c.type;
    Dynamic returned = v->set_value(c.given);
    EXPECT_EQ(returned.kind(), c.kind);
    EXPECT_EQ(returned, c.expected);
    EXPECT_EQ(v->get_value(), c.expected);
    EXPECT_EQ(v->get_value().kind(), c.kind);
  }
  auto number = vellum::core::make<ColloquyVariable>();
  number->type = ColloquyVariableType::FLOAT;
  // NaN equals nothing, itself included, so this case needs isnan and can't sit in the table.
  EXPECT_TRUE(std::isnan(number->set_value("abc").asFloat()));

  auto flag = variable(ColloquyVariableType::BOOL, true);
  // A double such as 0.5 has no boolean meaning, so the conversion throws, both when storing and
  // when comparing.
  EXPECT_THROW(flag->set_value(json("0.5")), vellum::core::Error);
  EXPECT_EQ(flag->get_value(), Dynamic(true)) << "a failed cast keeps the former value";
  EXPECT_THROW(flag->test(json("0.5"), Condition::EQUAL), vellum::core::Error);
}

TEST(ColloquyVariableTest, OnlyTheStoreOfTheTypeCounts) {
  auto v = variable(ColloquyVariableType::INT, 3);
  // These writes go past set_value and fill stores that an INT variable doesn't read.
  v->_string = "three";
  v->_bool = true;
  EXPECT_EQ(v->get_value(), Dynamic(3));
  // "three" converts to 0 for an INT, and 3 differs from 0. Had the string store been compared,
  // the two equal texts would make NOT_EQUAL false.
  EXPECT_TRUE(v->test("three", Condition::NOT_EQUAL));
  auto untyped = vellum::core::make<ColloquyVariable>();
  EXPECT_TRUE(untyped->get_value().isNull());
  // Without a type even null against null is not equal, although get_value returns null.
  EXPECT_FALSE(untyped->test(Dynamic(), Condition::EQUAL));
}

TEST(ColloquyVariableTest, FileVariablesAreLockedUnlessTheySaySoAndStartAtZero) {
  auto made = vellum::core::make<ColloquyVariable>();
  EXPECT_TRUE(made->settable);
  EXPECT_TRUE(made->gettable);
  EXPECT_FALSE(made->type.has_value());

  auto bare = ColloquyVariable::fromJSON(Json::parse(R"({"id": 4, "validation": "int"})"));
  EXPECT_EQ(bare->ID, 4);
  EXPECT_FALSE(bare->settable);
  EXPECT_FALSE(bare->gettable);
  EXPECT_EQ(bare->get_value(), Dynamic(0));

  // Members are converted leniently: the id "abc" becomes 0, the number 7 becomes the text "7",
  // and both "TRUE" and 1 count as true.
  auto open = ColloquyVariable::fromJSON(Json::parse(
      R"({"id": "abc", "displayName": "gold", "origin": 7, "set": "TRUE", "get": 1,
          "validation": "Bool"})"));
  EXPECT_EQ(open->ID, 0);
  EXPECT_EQ(open->displayName, "gold");
  EXPECT_EQ(open->origin, "7");
  EXPECT_TRUE(open->settable);
  EXPECT_TRUE(open->gettable);
  EXPECT_EQ(open->type, ColloquyVariableType::STRING) << "the type's text is case-sensitive";
  EXPECT_EQ(open->get_value(), Dynamic(""));

  struct Case {
    const char* validation;
    ColloquyVariableType type;
    Dynamic zero;
  };
  const Case cases[] = {{R"("bool")", ColloquyVariableType::BOOL, false},
                        {R"("int")", ColloquyVariableType::INT, 0},
                        {R"("float")", ColloquyVariableType::FLOAT, 0.0},
                        {R"(null)", ColloquyVariableType::STRING, ""},
                        {R"(" int")", ColloquyVariableType::STRING, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.validation);
    // Each validation string carries its own JSON quotes, which lets the null row pass a real JSON
    // null. That row and " int", whose space is not trimmed, both fall back to STRING.
    auto v = ColloquyVariable::fromJSON(
        Json::parse(std::string(R"({"validation": )") + c.validation + "}"));
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->get_value(), c.zero);
    EXPECT_EQ(v->get_value().kind(), c.zero.kind());
  }
}

}  // namespace
}  // namespace colloquy
