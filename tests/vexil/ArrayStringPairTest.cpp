/*
 * Checks two small text holders through their public calls. The pair list keeps its texts in one
 * flat array, a then b for each pair, and copies of the list share that array. The name and value
 * object is read, written and created through reflection, where an absent text crosses as null.
 */
#include <gtest/gtest.h>

#include "vellum/core/Reflect.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/NameValue.h"

namespace com::corvanta::vexil {
namespace {

using P = ArrayStringPair;

TEST(ArrayStringPair, PairsAddReadAndShareTheirArray) {
  auto pairs = P::_new();
  EXPECT_EQ(P::pairLength(pairs), 0);
  EXPECT_EQ(P::a(pairs, 0), std::nullopt);
  EXPECT_EQ(P::b(pairs, 0), std::nullopt);
  P::push(pairs, "x", "y");
  P::push(pairs, "z", "w");
  EXPECT_EQ(P::pairLength(pairs), 2);
  EXPECT_EQ(P::a(pairs, 1), "z");
  EXPECT_EQ(P::b(pairs, 0), "y");
  EXPECT_EQ(P::a(pairs, 2), std::nullopt);
  EXPECT_EQ(P::b(pairs, -1), std::nullopt);

  P::push(pairs, "n", std::nullopt);
  EXPECT_EQ(P::b(pairs, 2), std::nullopt) << "a stored absent text reads as a missing pair";
  // The length tells a stored absent text from an index past the end, as both read as nullopt.
  EXPECT_EQ(P::pairLength(pairs), 3);

  P copy = pairs;
  P::clear(copy);
  EXPECT_EQ(P::pairLength(pairs), 0) << "clearing one copy empties every copy";
  EXPECT_THROW(P::pairLength(P{}), vellum::core::Error) << "a value without its array";
}

TEST(ArrayStringPair, SetReplacesOnlyExistingTexts) {
  auto pairs = P::_new();
  P::push(pairs, "a0", "b0");
  P::push(pairs, "a1", "b1");
  // Pair 5's b would be element 2 × 5 + 1 = 11, past the four stored.
  P::setB(pairs, 5, "far");
  P::setA(pairs, -1, "neg");
  EXPECT_EQ(pairs.elements->size(), 4u) << "set never appends";
  EXPECT_EQ(*pairs.elements, (P::Elements{"a0", "b0", "a1", "b1"}));
  // The third argument picks the text: 7 lands on b and -3 on a, so out-of-range selectors still
  // write.
  P::set(pairs, 1, 7, "seven");
  P::set(pairs, 0, -3, "minus");
  EXPECT_EQ(*pairs.elements, (P::Elements{"minus", "b0", "a1", "seven"}));
  P::setA(pairs, 1, std::nullopt);
  EXPECT_EQ(P::a(pairs, 1), std::nullopt);
  P::set(pairs, INT32_MAX, 1, "huge");  // 2 × index + 1 does not wrap to a valid position
  // In 32 bits 2 × INT32_MIN wraps to 0, the first pair's a.
  P::set(pairs, INT32_MIN, 0, "tiny");
  EXPECT_EQ(P::pairLength(pairs), 2);
}

TEST(NameValue, KeepsAbsentTextsAndIsReachableByName) {
  auto nv = vellum::core::make<NameValue>("speed", std::nullopt);
  EXPECT_EQ(nv->name, "speed");
  EXPECT_EQ(nv->value, std::nullopt);
  EXPECT_TRUE(vellum::core::Reflect::getField(*nv, "value").isNull());
  vellum::core::Reflect::setField(*nv, "value", "3");
  EXPECT_EQ(nv->value, "3");
  vellum::core::Reflect::setField(*nv, "name", nullptr);
  EXPECT_EQ(nv->name, std::nullopt);
  auto made = vellum::core::Reflect::createInstance("com.corvanta.vexil.NameValue");
  EXPECT_TRUE(std::dynamic_pointer_cast<NameValue>(made));
}

}  // namespace
}  // namespace com::corvanta::vexil
