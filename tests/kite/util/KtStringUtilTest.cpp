/*
 * Checks the debug text that getDebugString builds from label and value pairs, the pool those
 * pairs come from, and the comparison of class names. A pair is taken with weak(), formatted, and
 * put back by getDebugString itself, emptied. The pool and the debugger's precision are shared by
 * the tests, so pool counts are taken relative to an earlier reading or after a clear(), and a
 * changed precision is restored. Number texts assume the precision is 3 unless a test sets it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtBasic.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Reflect.h"

using kite::util::KtStringUtil;
using kite::util::LabelValuePair;
using vellum::core::Dynamic;
using vellum::core::make;

TEST(LabelValuePair, WeakTakesFromThePoolAndPutReturnsOnce) {
  auto pair = LabelValuePair::weak("a", 1);
  EXPECT_EQ(pair->label, "a");
  EXPECT_EQ(pair->value.asInt(), 1);
  // Read after weak(), which may itself have taken a pair out of the pool.
  int before = LabelValuePair::_pool().get_length();
  pair->put();
  // The second put() must not add the pair again; otherwise two later callers could be handed the
  // same object.
  pair->put();
  EXPECT_EQ(LabelValuePair::_pool().get_length(), before + 1);
  EXPECT_EQ(pair->label, "");  // destroyed on the way in
  EXPECT_TRUE(pair->value.isNull());
  // The pool hands out the pair returned last, so this is the same object with new contents.
  EXPECT_EQ(LabelValuePair::weak("b", 2), pair);
}

TEST(KtStringUtil, DebugStringFormsAndReturnsThePairs) {
  auto a = LabelValuePair::weak("x", 1), b = LabelValuePair::weak("y", 2.0);
  auto c = LabelValuePair::weak("w", 3), d = LabelValuePair::weak("h", 4);
  // Counted once the four pairs are out, so the growth by 4 comes from getDebugString alone.
  int before = LabelValuePair::_pool().get_length();
  EXPECT_EQ(KtStringUtil::getDebugString({a, b, c, d}), "(x: 1 | y: 2 | w: 3 | h: 4)");
  EXPECT_EQ(LabelValuePair::_pool().get_length(), before + 4);
}

TEST(KtStringUtil, DebugStringValueTexts) {
  struct Case {
    Dynamic value;
    const char* text;
  };
  // Numbers are rounded to three decimals and trailing zeros vanish. Halves go towards positive
  // infinity: 1.0625 * 1000 = 1062.5 becomes 1063, but -1062.5 becomes -1062. 123456789.123456 *
  // 1000 does not fit 32 bits and still has to keep its three decimals. An object contributes its
  // own text, brackets included.
  const Case cases[] = {
      {1.23456, "1.235"},
      {1.0625, "1.063"},  // halves go up
      {-1.0625, "-1.062"},
      {true, "true"},
      {false, "false"},
      {"word", "word"},
      {Dynamic(), "null"},
      {0.1 + 0.2, "0.3"},
      {123456789.123456, "123456789.123"},  // beyond the 32-bit rounding
      {NAN, "NaN"},
      {-INFINITY, "-Infinity"},
      {Dynamic(kite::math::KtPoint::get(1, 2)), "(x: 1 | y: 2)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KtStringUtil::getDebugString({LabelValuePair::weak("v", c.value)}),
              std::string("(v: ") + c.text + ")");
}

// The blank before "a" stays because the opening bracket precedes it, while the one after "b" goes
// since the closing bracket is added after trimming.
TEST(KtStringUtil, DebugStringTrimsAndFollowsThePrecision) {
  // Only the ends of the whole text are trimmed.
  EXPECT_EQ(KtStringUtil::getDebugString({LabelValuePair::weak(" a", " b ")}), "( a:  b)");
  EXPECT_EQ(KtStringUtil::getDebugString({}), "()");
  int saved = kite::KtG::debugger->precision;
  kite::KtG::debugger->precision = 0;
  EXPECT_EQ(KtStringUtil::getDebugString({LabelValuePair::weak("v", 2.5)}), "(v: 3)");
  kite::KtG::debugger->precision = saved;
}

TEST(KtStringUtil, DebugStringWorkedValues) {
  struct Case {
    std::vector<std::pair<const char*, Dynamic>> pairs;
    const char* text;
  };
  // The value " x " loses only its trailing blank, because the one in front lies inside the text.
  const Case cases[] = {
      {{{"x", 1}, {"y", 2.5}}, "(x: 1 | y: 2.5)"},
      {{{"v", 1.0 / 3}}, "(v: 0.333)"},
      {{{"v", 0.1234}}, "(v: 0.123)"},
      {{{"v", 5.0}}, "(v: 5)"},
      {{{"v", 2.25}}, "(v: 2.25)"},
      {{{"name", "abc"}}, "(name: abc)"},
      {{{"name", Dynamic()}}, "(name: null)"},
      {{{"on", true}, {"off", false}}, "(on: true | off: false)"},
      {{{"a", " x "}}, "(a:  x)"},
      {{{"start", 0}, {"end", 5}}, "(start: 0 | end: 5)"},
      {{{"big", 2147483647}}, "(big: 2147483647)"},  // beyond the rounding's 32-bit range
  };
  for (const auto& c : cases) {
    std::vector<vellum::core::Ref<LabelValuePair>> pairs;
    // The vector holds its own references, so the pairs can still be inspected after
    // getDebugString has put them back.
    for (const auto& [label, value] : c.pairs) pairs.push_back(LabelValuePair::weak(label, value));
    EXPECT_EQ(KtStringUtil::getDebugString(pairs), c.text);
    for (const auto& p : pairs) {
      EXPECT_EQ(p->label, "");  // returned to the pool, emptied
      EXPECT_TRUE(p->value.isNull());
    }
  }
}

TEST(KtStringUtil, DebugStringPrecisionIsReadForEveryPair) {
  // An object whose own text changes the precision for the pairs after it.
  struct Setter : vellum::core::Object {
    std::string toString() override {
      kite::KtG::debugger->precision = 1;
      return "set";
    }
  };
  int saved = kite::KtG::debugger->precision;
  // The first pair is written with three decimals, then the text of "s" sets the precision to 1,
  // so the same 0.1234 reads 0.1. Reading the precision once before the loop would give 0.123
  // twice.
  auto text = KtStringUtil::getDebugString({LabelValuePair::weak("a", 0.1234),
                                            LabelValuePair::weak("s", Dynamic(make<Setter>())),
                                            LabelValuePair::weak("b", 0.1234)});
  kite::KtG::debugger->precision = saved;
  EXPECT_EQ(text, "(a: 0.123 | s: set | b: 0.1)");
}

TEST(KtStringUtil, ANullPairRaisesAfterReturningThoseBefore) {
  auto first = LabelValuePair::weak("a", 1);
  int before = LabelValuePair::_pool().get_length();
  // Pairs are handled one at a time, not checked up front: the first is already emptied and back
  // in the pool when the null one raises.
  EXPECT_THROW(KtStringUtil::getDebugString({first, nullptr}), vellum::core::NullReferenceError);
  EXPECT_EQ(LabelValuePair::_pool().get_length(), before + 1);
  EXPECT_EQ(first->label, "");
}

TEST(LabelValuePair, PoolCycle) {
  // Starting from an empty pool lets the counts below be exact numbers.
  LabelValuePair::_pool().clear();
  auto a = LabelValuePair::weak("a", 1), b = LabelValuePair::weak("b", 2);
  EXPECT_NE(a, b);  // an empty pool makes each
  KtStringUtil::getDebugString({a, b});
  EXPECT_EQ(LabelValuePair::_pool().get_length(), 2);
  for (const auto& p : {a, b}) {
    EXPECT_EQ(p->label, "");
    EXPECT_TRUE(p->value.isNull());
  }
  a->put();  // already available: nothing
  EXPECT_EQ(LabelValuePair::_pool().get_length(), 2);

  // Made directly and not through the pool, yet getDebugString puts it there as well, which raises
  // the count from 2 to 3. create() fills the pair and returns that same pair.
  auto made = make<LabelValuePair>();
  EXPECT_EQ(made->create("m", 3.5), made);
  EXPECT_EQ(made->label, "m");
  EXPECT_EQ(KtStringUtil::getDebugString({made}), "(m: 3.5)");  // joins the pool too
  EXPECT_EQ(LabelValuePair::_pool().get_length(), 3);

  // clear() hands back what the pool held: a, b and made.
  auto old = LabelValuePair::_pool().clear();
  EXPECT_EQ(LabelValuePair::_pool().get_length(), 0);
  EXPECT_EQ(old.size(), 3u);
  // With nothing pooled, get() makes a new, blank pair. It is never put back, so preAllocate(3)
  // alone accounts for the final count.
  auto fresh = LabelValuePair::_pool().get();
  EXPECT_EQ(fresh->label, "");
  EXPECT_TRUE(fresh->value.isNull());
  LabelValuePair::_pool().preAllocate(3);
  EXPECT_EQ(LabelValuePair::_pool().get_length(), 3);
}

TEST(KtStringUtil, SameClassName) {
  auto basic = make<kite::KtBasic>(), basic2 = make<kite::KtBasic>();
  auto object = make<kite::KtObject>();
  auto point = make<kite::math::KtPoint>();
  EXPECT_TRUE(KtStringUtil::sameClassName(basic.get(), basic2.get()));
  EXPECT_FALSE(KtStringUtil::sameClassName(basic.get(), object.get()));
  // Passing false compares the full dotted names; by default only the last part counts. Two null
  // objects match, while a null and an object do not.
  EXPECT_FALSE(KtStringUtil::sameClassName(basic.get(), point.get(), false));
  EXPECT_TRUE(KtStringUtil::sameClassName(nullptr, nullptr));
  EXPECT_FALSE(KtStringUtil::sameClassName(basic.get(), nullptr));
  EXPECT_EQ(KtStringUtil::getClassName(point.get()), "kite.math.KtPoint");
  EXPECT_EQ(KtStringUtil::getClassName(point.get(), true), "KtPoint");
}

TEST(KtStringUtil, SameClassNameOfValuesOfAnyType) {
  using vellum::core::box;
  using vellum::core::Dynamic;
  const vellum::core::ClassInfo* spriteClass = &kite::KtSprite::staticClass();
  // A boxed null class pointer counts as having no class, just like a null value.
  const vellum::core::ClassInfo* noClass = nullptr;
  struct Case {
    Dynamic a, b;
    bool simple, same;
  };
  // A boxed class stands for itself, so it matches an instance of that class in either position.
  // Plain values compare by type and not by content: "a" matches "b", but 1 differs from 1.5 and
  // from "1". A DynamicMap has no class and so matches null, while a DynamicArray has one and does
  // not.
  const Case cases[] = {
      {make<kite::KtSprite>(), make<kite::KtSprite>(), true, true},
      {make<kite::KtSprite>(), box(spriteClass), true, true},  // an instance and its class
      {box(spriteClass), make<kite::KtSprite>(), false, true},
      {make<kite::KtObject>(), box(spriteClass), true, false},
      {Dynamic(), Dynamic(), true, true},
      {Dynamic(), make<vellum::core::DynamicMap>(), true, true},  // neither has a class
      {Dynamic(), box(noClass), true, true},
      {Dynamic(), make<kite::KtSprite>(), true, false},
      {Dynamic("a"), Dynamic("b"), true, true},
      {Dynamic(1), Dynamic(2), true, true},
      {Dynamic(1), Dynamic(1.5), true, false},
      {Dynamic(true), Dynamic(false), true, true},
      {Dynamic("1"), Dynamic(1), true, false},
      {make<vellum::core::DynamicArray>(), make<vellum::core::DynamicArray>(), true, true},
      {make<vellum::core::DynamicArray>(), Dynamic(), true, false},
  };
  // The row number, counted from 0, identifies a failing case in the message.
  int row = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(KtStringUtil::sameClassName(c.a, c.b, c.simple), c.same) << "row " << row;
    ++row;
  }
}

namespace {
struct ColonsName : vellum::core::Object {
  VELLUM_CLASS(ColonsName)
};
struct OtherColons : vellum::core::Object {
  VELLUM_CLASS(OtherColons)
};
struct Undotted : vellum::core::Object {
  VELLUM_CLASS(Undotted)
};
}  // namespace
// The three registered names end in the same "Thing" but differ in what precedes it, so they match
// by last part and differ in full.
VELLUM_DEFINE_CLASS(ColonsName, "test::pkg::Thing", vellum::core::Object) {}
VELLUM_DEFINE_CLASS(OtherColons, "other.Thing", vellum::core::Object) {}
VELLUM_DEFINE_CLASS(Undotted, "Thing", vellum::core::Object) {}

TEST(KtStringUtil, ColonsReadAsDotsAndUndottedNamesCountWhole) {
  auto a = make<ColonsName>();
  auto b = make<OtherColons>();
  auto c = make<Undotted>();
  EXPECT_EQ(KtStringUtil::getClassName(a.get()), "test.pkg.Thing");
  EXPECT_TRUE(KtStringUtil::sameClassName(a.get(), b.get()));
  // A name without a separator is its own last part, so "Thing" matches "test::pkg::Thing".
  EXPECT_TRUE(KtStringUtil::sameClassName(a.get(), c.get()));
  // In full the names are "test.pkg.Thing" and "other.Thing", which differ.
  EXPECT_FALSE(KtStringUtil::sameClassName(a.get(), b.get(), false));
}
