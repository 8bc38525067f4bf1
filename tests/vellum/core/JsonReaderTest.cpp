/*
 * Checks that JSON text becomes either an ordered JSON value or a Dynamic under the same rules:
 * keys keep the order of the text, a repeated key takes its last value, and nesting is limited by
 * the caller. Failures come as Error, whose message tells broken text from text that is too deep.
 */
#include "vellum/core/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"

namespace vellum::core {
namespace {

// Gives the message of the Error raised, or "" when the text parses, so one comparison covers both
// outcomes.
std::string errorOf(const std::string& text, int depth) {
  try {
    JsonReader::parse(text, depth);
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

TEST(JsonReaderTest, KeepsTheTextsOrderAndTheLastValueOfARepeatedKey) {
  auto j = JsonReader::parse(R"({"z": 1, "a": [true, null, 2.5, "t", {"k": -3}], "z": 9, "m": {}})",
                             8);
  // "z" keeps its first place but has the value 9 written later.
  EXPECT_EQ(j.dump(), R"({"z":9,"a":[true,null,2.5,"t",{"k":-3}],"m":{}})");
  EXPECT_EQ(JsonReader::parse("18446744073709551615", 1).get<uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(JsonReader::parse(" \"x\" ", 0), "x") << "a plain value nests nothing";
}

TEST(JsonReaderTest, ADynamicFollowsTheSameRules) {
  Dynamic d = JsonReader::parseDynamic(
      R"({"z": 1, "a": [true, null, 2.5, "t", {"k": -3}], "z": 9, "big": 3000000000, "m": {}})", 8);
  const auto& map = *d.asMap();
  EXPECT_EQ(map.keys(), (std::vector<std::string>{"z", "a", "big", "m"}));
  EXPECT_EQ(map.get("z").asInt(), 9);
  const auto& a = *map.get("a").asArray();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_TRUE(a[0].asBool());
  EXPECT_TRUE(a[1].isNull());
  EXPECT_EQ(a[2].asFloat(), 2.5);
  EXPECT_EQ(a[3].asString(), "t");
  EXPECT_EQ(a[4].asMap()->get("k").kind(), Dynamic::Kind::Int);
  // 3000000000 is above 2147483647, the largest 32-bit int, so it becomes a float instead of
  // wrapping.
  EXPECT_EQ(map.get("big").kind(), Dynamic::Kind::Float) << "past 32 bits, a float";
  EXPECT_EQ(map.get("m").asMap()->size(), 0u);
  EXPECT_THROW(JsonReader::parseDynamic("[[[]]]", 2), Error);
  EXPECT_THROW(JsonReader::parseDynamic("{\"a\": 1", 8), Error);
}

TEST(JsonReaderTest, RefusesBrokenTextAndDeepNesting) {
  EXPECT_EQ(errorOf("[[[]]]", 3), "");
  EXPECT_EQ(errorOf("[[[]]]", 2), "nested deeper than 2 levels");
  EXPECT_EQ(errorOf(R"({"a": {"b": []}})", 2), "nested deeper than 2 levels");
  // The text is unclosed as well, yet the depth is what gets reported: parsing stops at the limit
  // and does not descend through 100000 levels.
  EXPECT_EQ(errorOf(std::string(100000, '['), 64), "nested deeper than 64 levels");
  for (const char* broken : {"", "{", R"({"a" 1})", "[1,]", "{} {}", "\"\xff\"", "nul"}) {
    SCOPED_TRACE(broken);
    EXPECT_EQ(errorOf(broken, 8).rfind("not JSON: ", 0), 0u) << errorOf(broken, 8);
  }
}

TEST(JsonReaderTest, ManyMembersKeepTheirOrder) {
  // Large enough that a key lookup by linear search would not finish in a test run.
  constexpr int N = 100000;
  std::string text = "{";
  for (int i = N - 1; i >= 0; --i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Repeats the last key, so 100001 members are written but N remain, and k0 ends with -1 in place
  // of 0.
  text += "\"k0\":-1}";
  auto j = JsonReader::parse(text, 2);
  ASSERT_EQ(j.size(), size_t(N));
  EXPECT_EQ(j.begin().key(), "k" + std::to_string(N - 1));
  auto last = j.end();
  --last;
  EXPECT_EQ(last.key(), "k0");
  EXPECT_EQ(*last, -1);
}

}  // namespace
}  // namespace vellum::core
