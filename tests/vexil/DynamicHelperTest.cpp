/*
 * Pins down how loosely typed input, either a JSON value or an optional text, turns into a text, a
 * flag, an integer, a floating-point number or a range bound. One constant parsed record supplies
 * the fields for the jsonVar and jsonArray tests, while the conversion tests build their inputs in
 * place. An absent text (nullopt) is kept distinct from an empty one. The last test chains the
 * steps as a caller does: field to text, text to range bound, bound to number.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {
namespace {

using Json = DynamicHelper::Json;
using Text = DynamicHelper::Text;

// The keys of "obj" are not in alphabetical order, so a Json type that sorted its keys would fail
// the "obj" check below.
const Json record = Json::parse(R"({"text": "abc", "two": 2, "twoF": 2.0, "half": 0.5,
  "yes": true, "none": null, "list": [1, "a", [2]], "obj": {"z": 1, "a": [true]}})");

TEST(DynamicHelper, JsonVarReadsFieldsAsText) {
  EXPECT_EQ(DynamicHelper::jsonVar(record, "text"), "abc");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "two"), "2");
  // 2.0 is stored as floating point yet reads the same as the integer 2: a whole number gets no
  // ".0".
  EXPECT_EQ(DynamicHelper::jsonVar(record, "twoF"), "2");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "half"), "0.5");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "yes"), "true");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "none", "0.0"), std::nullopt)
      << "a JSON null is an absent text, not the default";
  // Nested values follow the same text rules, so "a" loses its quotes. Lists have no space after
  // the comma, while objects have one after both colon and comma.
  EXPECT_EQ(DynamicHelper::jsonVar(record, "list"), "[1,a,[2]]");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "obj"), "{z: 1, a: [true]}") << "in the file's order";
  EXPECT_EQ(DynamicHelper::jsonVar(record, "missing", "0.0"), "0.0");
  // With no default, or an absent one, a missing field gives an empty text, unlike the JSON null
  // above, which gives nullopt.
  EXPECT_EQ(DynamicHelper::jsonVar(record, "missing"), "");
  EXPECT_EQ(DynamicHelper::jsonVar(record, "missing", std::nullopt), "");
  EXPECT_EQ(DynamicHelper::jsonVar(Json(), "text", "d"), "d") << "null object";
  EXPECT_EQ(DynamicHelper::jsonVar(Json::array({1}), "text", "d"), "d");
}

TEST(DynamicHelper, JsonArrayCallsTheConverterOnlyForArrays) {
  // The count must stay at 1 to the end: for an object, a text, a null or a missing field the
  // converter is not run at all, so it may rely on being handed an array.
  int calls = 0;
  auto count = [&calls](const Json& a) {
    ++calls;
    return a.size();
  };
  EXPECT_EQ(DynamicHelper::jsonArray(record, "list", count), std::optional<size_t>(3));
  EXPECT_EQ(calls, 1);
  for (const char* field : {"obj", "text", "none", "missing"}) {
    EXPECT_EQ(DynamicHelper::jsonArray(record, field, count), std::nullopt) << field;
  }
  EXPECT_EQ(DynamicHelper::jsonArray(Json(), "list", count), std::nullopt);
  EXPECT_EQ(calls, 1);
}

TEST(DynamicHelper, ToBool) {
  for (const char* t : {"TRUE", "True", "true", "1"})
    EXPECT_TRUE(DynamicHelper::toBool(Text(t))) << t;
  // The whole text has to match. There is no trimming and no number parsing, so "1.0" is false
  // here although the JSON number 1.0 below is true.
  for (const char* t : {" true", "yes", "1.0", "01", "", "false"})
    EXPECT_FALSE(DynamicHelper::toBool(Text(t))) << t;
  EXPECT_FALSE(DynamicHelper::toBool(Text()));
  EXPECT_TRUE(DynamicHelper::toBool(Json(1)));
  EXPECT_TRUE(DynamicHelper::toBool(Json(1.0)));
  // Being nonzero is not enough for a number; 2 is false.
  EXPECT_FALSE(DynamicHelper::toBool(Json(2)));
  EXPECT_FALSE(DynamicHelper::toBool(Json(0.5))) << "a fraction is no flag";
  EXPECT_TRUE(DynamicHelper::toBool(Json(true)));
  EXPECT_TRUE(DynamicHelper::toBool(Json("TRUE")));
  for (const Json& j : {Json(), Json::array({1}), Json::object({{"a", 1}})})
    EXPECT_FALSE(DynamicHelper::toBool(j));
}

TEST(DynamicHelper, ToInt) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Parsing takes the longest numeric prefix and gives 0 when there is none. Values too wide for
  // 32 bits keep their low bits: 0xFFFFFFFF has all 32 bits set, which is -1, and 4294967297 is
  // 2^32 + 1, which leaves 1.
  for (Case c :
       {Case{"0x1F", 31}, Case{" -4", -4}, Case{"+5", 5}, Case{"12abc", 12}, Case{"3.9", 3},
        Case{"abc", 0}, Case{"", 0}, Case{"0xFFFFFFFF", -1}, Case{"4294967297", 1}}) {
    EXPECT_EQ(DynamicHelper::toInt(Text(c.text)), c.expected) << c.text;
    EXPECT_EQ(DynamicHelper::toInt(Json(c.text)), c.expected) << c.text;
  }
  EXPECT_EQ(DynamicHelper::toInt(Json(3.9)), 3);
  // The fraction is cut towards zero; rounding down would give -4.
  EXPECT_EQ(DynamicHelper::toInt(Json(-3.9)), -3);
  EXPECT_EQ(DynamicHelper::toInt(Json(7)), 7);
  EXPECT_EQ(DynamicHelper::toInt(Json(4294967296.0 + 5)), 5) << "low 32 bits";
  EXPECT_EQ(DynamicHelper::toInt(Json(int64_t(4294967296) + 6)), 6);
  EXPECT_EQ(DynamicHelper::toInt(Json(true)), 1);
  EXPECT_EQ(DynamicHelper::toInt(Json(false)), 0);
  EXPECT_EQ(DynamicHelper::toInt(Json()), 0);
  EXPECT_EQ(DynamicHelper::toInt(Json::array()), 0);
}

TEST(DynamicHelper, ToFloatReadsAsTheCLocaleStrtod) {
  EXPECT_EQ(DynamicHelper::toFloat(Text("2.5x")), 2.5);
  EXPECT_EQ(DynamicHelper::toFloat(Text("1e2")), 100);
  EXPECT_EQ(DynamicHelper::toFloat(Text("  -0.25")), -0.25);
  EXPECT_EQ(DynamicHelper::toFloat(Text("0x10")), 16);
  EXPECT_TRUE(std::isinf(DynamicHelper::toFloat(Text("inf"))));
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat(Text("nan"))));
  // A text without a number is NaN here, where toInt gives 0. An absent text or a JSON null is
  // still 0.
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat(Text(""))));
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat(Text("abc"))));
  EXPECT_TRUE(std::isnan(DynamicHelper::toFloat(Json("abc"))));
  EXPECT_EQ(DynamicHelper::toFloat(Json()), 0);
  EXPECT_EQ(DynamicHelper::toFloat(Text()), 0);
  EXPECT_EQ(DynamicHelper::toFloat(Json(false)), 0);
  EXPECT_EQ(DynamicHelper::toFloat(Json(true)), 1);
  EXPECT_EQ(DynamicHelper::toFloat(Json(3)), 3);
  EXPECT_EQ(DynamicHelper::toFloat(Json(0.5)), 0.5);
  EXPECT_EQ(DynamicHelper::toFloat(Json::object()), 0);

  // A user locale with a decimal comma changes nothing.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The text returned by setlocale may be overwritten by the next setlocale call, so it is copied
  // before the locale changes.
  std::string saved = previous ? previous : "C";
  // setlocale returns null for a locale that is not installed; with neither present, these two
  // checks are skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    EXPECT_EQ(DynamicHelper::toFloat(Text("2.5")), 2.5);
    EXPECT_EQ(DynamicHelper::toFloat(Text("2,5")), 2);
  }
  // The locale belongs to the whole process, so leaving it changed would affect tests that run
  // later.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DynamicHelper, RangeTextsSplitAtTheFirstDash) {
  struct Case {
    Text text, low, high;
  };
  // A dash at the very start is a sign and stops any split, so "-5-3" stays whole for both bounds.
  // Otherwise the first dash divides: "3--5" splits at index 1 into "3" and "-5". Spaces are kept,
  // and a missing upper part is empty, not absent.
  const std::vector<Case> cases{
      {"3-5", "3", "5"},
      {"10-20", "10", "20"},
      {"5", "5", "5"},
      {"-5", "-5", "-5"},
      {"-5-3", "-5-3", "-5-3"},
      {"3-", "3", ""},
      {"1-2-3", "1", "2-3"},
      {"3--5", "3", "-5"},
      {" 1 - 2", " 1 ", " 2"},
      {"", "", ""},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string name = c.text ? *c.text : "(absent)";
    EXPECT_EQ(DynamicHelper::getRangeVal(c.text, true), c.low) << name;
    EXPECT_EQ(DynamicHelper::getRangeVal(c.text, false), c.high) << name;
    EXPECT_EQ(DynamicHelper::toLowVal(c.text), c.low) << name;
    EXPECT_EQ(DynamicHelper::toHighVal(c.text), c.high) << name;
  }
  // The attack-flavour reader's way: a field read as text, split, converted.
  auto flavour = Json::parse(R"({"amount": "3-5", "time": 2})");
  auto amount = DynamicHelper::jsonVar(flavour, "amount", "0.0");
  EXPECT_EQ(DynamicHelper::toFloat(DynamicHelper::getRangeVal(amount, false)), 5);
  // The number 2 becomes the text "2", which has no dash and so serves as both bounds.
  auto time = DynamicHelper::jsonVar(flavour, "time", "0.0");
  EXPECT_EQ(DynamicHelper::toFloat(DynamicHelper::getRangeVal(time, true)), 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
