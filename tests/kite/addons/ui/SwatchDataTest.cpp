/*
 * Checks a colour scheme: a name and a shared list of ARGB entries, of which the first four are
 * also reached as hilight, midtone, shadowMid and shadowDark. The tests cover reading and writing
 * past the end of the list, sharing and destroying it, and two ways to compare schemes: a distance
 * that ignores alpha and an equality that includes it. An absent list and an empty one are
 * different states throughout.
 */
#include "kite/addons/ui/SwatchData.h"

#include <gtest/gtest.h>

#include <memory>

#include "vellum/core/Reflect.h"

namespace kite::addons::ui {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Colors = SwatchData::Colors;

Ref<SwatchData> swatch(Colors colors, const char* name = "s") {
  return make<SwatchData>(name, std::make_shared<Colors>(std::move(colors)));
}

TEST(SwatchData, PrintsItsColoursWithoutAlphaAndItsName) {
  EXPECT_EQ(make<SwatchData>("dummy")->toString(), "(#FFFFFF,#888888,#444444,#000000,name=dummy)");
  EXPECT_EQ(swatch({}, "a")->toString(), "(,name=a)");
  auto gone = make<SwatchData>();
  gone->destroy();
  EXPECT_EQ(gone->toString(), "(null,name=null)");
}

// An index equal to the length reads as 0, and one further on as opaque black. In an empty list
// index 0 is the length, so hilight is 0 while the other three are black. A negative index reads
// as 0.
TEST(SwatchData, ReadsMissingEntriesAsZeroAtTheLengthAndBlackBeyond) {
  auto empty = swatch({});
  EXPECT_EQ(empty->get_hilight(), 0u);
  EXPECT_EQ(empty->get_midtone(), 0xFF000000u);
  EXPECT_EQ(empty->get_shadowMid(), 0xFF000000u);
  EXPECT_EQ(empty->get_shadowDark(), 0xFF000000u);
  EXPECT_EQ(empty->getColor(-1), 0u);
  auto standard = make<SwatchData>("x");
  EXPECT_EQ(standard->get_hilight(), 0xFFFFFFFFu);
  EXPECT_EQ(standard->get_shadowDark(), 0xFF000000u);
}

// Writing index 5 of a four-entry list fills index 4 with 0 first. A negative index hands the
// value back and stores nothing.
TEST(SwatchData, WritesExtendTheListWithZeroEntries) {
  auto s = make<SwatchData>("x");
  EXPECT_EQ(s->setColor(5, 0xFF123456u), 0xFF123456u);
  EXPECT_EQ(*s->colors, (Colors{0xFFFFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u, 0, 0xFF123456u}));
  EXPECT_EQ(s->setColor(-1, 7u), 7u);
  EXPECT_EQ(s->colors->size(), 6u);

  auto absent = make<SwatchData>("x");
  absent->destroy();
  // After destroy there is no list, so the write makes one: index 3 needs three zero entries
  // before it.
  absent->set_shadowDark(9u);
  EXPECT_EQ(*absent->colors, (Colors{0, 0, 0, 9u}));
}

// The scheme keeps the caller's list instead of copying it, so writes show on both sides and
// destroy empties the list for the caller as well. A copy gets a list of its own.
TEST(SwatchData, SharesTheGivenListAndDestroyEmptiesItForEveryHolder) {
  auto list = std::make_shared<Colors>(Colors{1, 2});
  auto s = make<SwatchData>("x", list);
  s->set_hilight(5);
  EXPECT_EQ((*list)[0], 5u);
  auto copy = s->copy();
  EXPECT_NE(copy->colors, list);
  EXPECT_EQ(*copy->colors, *list);
  s->destroy();
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(s->colors);
  EXPECT_EQ(s->copy()->colors->size(), 4u) << "a destroyed scheme copies as the default one";
}

// The distance is the sum of the red, green and blue differences, at most 3 * 255 = 765. An entry
// that one list lacks counts the full 765 whatever its colour: four defaults against one white
// give 0 + 3 * 765 = 2295, and against no list 4 * 765 = 3060.
TEST(SwatchData, MeasuresColourAndListDistances) {
  auto s = make<SwatchData>("x");
  EXPECT_EQ(s->getRGBdelta(0xFF000000u, 0x00FFFFFFu), 765);
  EXPECT_EQ(s->getRGBdelta(0xFF102030u, 0x00102030u), 0);

  struct Case {
    const char* name;
    Colors own;
    std::shared_ptr<Colors> other;
    bool skip;
    int32_t delta;
  } cases[] = {
      {"defaults against white", {0xFFFFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u},
       std::make_shared<Colors>(Colors{0xFFFFFFFFu}), false, 2295},
      {"defaults against none", {0xFFFFFFFFu, 0xFF888888u, 0xFF444444u, 0xFF000000u}, nullptr,
       false, 3060},
      {"own transparent entry skipped", {0, 0xFF888888u},
       std::make_shared<Colors>(Colors{0xFFFFFFFFu, 0xFF888888u}), true, 0},
      {"only the own list decides", {0xFFFFFFFFu, 0xFF888888u},
       std::make_shared<Colors>(Colors{0, 0xFF888888u}), true, 765},
      {"unskipped is symmetric", {0, 0xFF888888u},
       std::make_shared<Colors>(Colors{0xFFFFFFFFu, 0xFF888888u}), false, 765},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(swatch(c.own)->getRawDifference(nullptr, c.other, c.skip), c.delta);
  }
  // 0x000001 against white is 255 + 255 + 254 = 764, and the two entries missing on the own side
  // add 765 each.
  EXPECT_EQ(swatch({1})->getRawDifference(swatch({0xFFFFFFu, 0, 0})), 764 + 2 * 765);
}

// Two absent lists are equal, but an absent and an empty one are not, in either direction. Blacks
// that differ just in alpha are unequal, although their distance would be 0.
TEST(SwatchData, ComparesWholeEntriesAlphaIncluded) {
  auto a = make<SwatchData>("a"), b = make<SwatchData>("b");
  a->destroy();
  b->destroy();
  EXPECT_TRUE(a->doColorsEqual(b));
  EXPECT_FALSE(swatch({0xFF000000u})->doColorsEqual(swatch({0x00000000u})));
  EXPECT_FALSE(a->doColorsEqual(swatch({})));
  EXPECT_FALSE(swatch({})->doColorsEqual(a));
  EXPECT_TRUE(swatch({1, 2})->doColorsEqual(nullptr, std::make_shared<Colors>(Colors{1, 2})));
  EXPECT_FALSE(swatch({1, 2})->doColorsEqual(swatch({1, 2, 3})));
}

TEST(SwatchData, ReflectsItsFieldsInOrder) {
  auto s = make<SwatchData>("x");
  EXPECT_EQ(vellum::core::Reflect::fields(*s),
            (std::vector<std::string>{"name", "colors", "hilight", "midtone", "shadowMid",
                                      "shadowDark"}));
  // Setting the property by name must go through to entry 1 of the list.
  vellum::core::Reflect::setProperty(*s, "midtone", vellum::core::Dynamic(5));
  EXPECT_EQ((*s->colors)[1], 5u);
}

}  // namespace
}  // namespace kite::addons::ui
