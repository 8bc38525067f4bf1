#include "kite/addons/ui/StrNameLabel.h"

#include <gtest/gtest.h>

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
  auto byName = vellum::core::Reflect::createInstance("kite.addons.ui.StrNameLabel");
  EXPECT_EQ(vellum::core::Reflect::fields(*byName), (std::vector<std::string>{"name", "label"}));
}

TEST(StrNameLabel, PrintsItsNameAndLabel) {
  EXPECT_EQ(make<StrNameLabel>("a", "b")->toString(), "(name: a | label: b)");
  EXPECT_EQ(make<StrNameLabel>("a", "")->toString(), "(name: a | label:)");
}

TEST(StrNameLabel, SortsByteWiseAndCopiesApart) {
  auto zebra = make<StrNameLabel>("z", "Zebra"), apple = make<StrNameLabel>("a", "apple");
  EXPECT_EQ(StrNameLabel::sortByLabel(zebra, apple), -1);
  EXPECT_EQ(StrNameLabel::sortByLabel(apple, zebra), 1);
  EXPECT_EQ(StrNameLabel::sortByLabel(make<StrNameLabel>("x", "same"),
                                      make<StrNameLabel>("y", "same")),
            0);
  EXPECT_EQ(StrNameLabel::sortByName(zebra, apple), 1);
  auto copy = apple->copy();
  EXPECT_NE(copy, apple);
  copy->label = "changed";
  EXPECT_EQ(apple->label, "apple");
}

}  // namespace
}  // namespace kite::addons::ui
