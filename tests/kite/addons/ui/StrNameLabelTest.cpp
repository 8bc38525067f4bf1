/*
 * Checks a pair of texts, a name and a label: its defaults, its printed form, its copies and its
 * ordering. The two sort functions and compareText return -1, 0 or 1, and the last test feeds one
 * of them to a stable sort to show that ties keep their order.
 */
#include "kite/addons/ui/StrNameLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "vellum/core/Reflect.h"

namespace kite::addons::ui {
namespace {

using vellum::core::make;

TEST(StrNameLabel, AbsentPartsAreEmptyTexts) {
  for (auto pair : {make<StrNameLabel>(), make<StrNameLabel>(std::nullopt, std::nullopt)}) {
    EXPECT_EQ(pair->name, "");
    EXPECT_EQ(pair->label, "");
  }
  // Made by class name, without arguments, the object must still list its two fields in this
  // order.
  auto byName = vellum::core::Reflect::createInstance("kite.addons.ui.StrNameLabel");
  EXPECT_EQ(vellum::core::Reflect::fields(*byName), (std::vector<std::string>{"name", "label"}));
}

TEST(StrNameLabel, PrintsItsNameAndLabel) {
  EXPECT_EQ(make<StrNameLabel>("a", "b")->toString(), "(name: a | label: b)");
  // An empty label also loses the space after its colon.
  EXPECT_EQ(make<StrNameLabel>("a", "")->toString(), "(name: a | label:)");
}

// Capitals sort before small letters: "Z" is 0x5A and "a" is 0x61, so "Zebra" comes before
// "apple".
TEST(StrNameLabel, SortsByteWiseAndCopiesApart) {
  auto zebra = make<StrNameLabel>("z", "Zebra"), apple = make<StrNameLabel>("a", "apple");
  EXPECT_EQ(StrNameLabel::sortByLabel(zebra, apple), -1);
  EXPECT_EQ(StrNameLabel::sortByLabel(apple, zebra), 1);
  EXPECT_EQ(
      StrNameLabel::sortByLabel(make<StrNameLabel>("x", "same"), make<StrNameLabel>("y", "same")),
      0);
  EXPECT_EQ(StrNameLabel::sortByName(zebra, apple), 1);
  auto copy = apple->copy();
  EXPECT_NE(copy, apple);
  copy->label = "changed";
  EXPECT_EQ(apple->label, "apple");
}

}  // namespace
}  // namespace kite::addons::ui

namespace kite::addons::ui {
namespace {

// Null sorts before the empty text. The byte 0xC3 must count as 195, above "z" at 122; as a signed
// char it would be negative and sort first.
TEST(StrNameLabel, TextOrderIsUnsignedBytesWithNullFirst) {
  struct Case {
    std::optional<std::string> a, b;
    int expected;
  };
  const Case cases[] = {
      {std::nullopt, "", -1}, {"", std::nullopt, 1},  {std::nullopt, std::nullopt, 0},
      {"", "a", -1},          {"Zebra", "apple", -1}, {"z", "\xC3\xA9", -1},
      {"ab", "a", 1},         {"same", "same", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrNameLabel::compareText(c.a, c.b), c.expected)
        << c.a.value_or("null") << " / " << c.b.value_or("null");
  }
}

TEST(StrNameLabel, ComparatorsKeepEqualLabelsInPlaceInAStableSort) {
  std::vector<vellum::core::Ref<StrNameLabel>> list{
      make<StrNameLabel>("1", "b"), make<StrNameLabel>("2", "a"), make<StrNameLabel>("3", "b"),
      make<StrNameLabel>("4", "A")};
  std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
    return StrNameLabel::sortByLabel(x, y) < 0;
  });
  std::string names;
  for (const auto& pair : list) names += pair->name;
  // "A" comes before "a", then the two "b" labels follow in list order, 1 before 3.
  EXPECT_EQ(names, "4213");
}

}  // namespace
}  // namespace kite::addons::ui
