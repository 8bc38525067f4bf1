/*
 * Checks the tween that moves named properties of any reflected object towards the values in a
 * record. Target and Ends are registered with the reflection system so that properties are found
 * by name, read once when the tween really starts and written back on each step. Creating a tween
 * neither reads nor validates anything, so wrong records and properties show up as errors from the
 * first step.
 */
#include "kite/tweens/misc/VarTween.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../TweenFixture.h"
#include "kite/KtSprite.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::misc::vartweentest {

// A target with a setter that counts its writes, and fields of every awkward kind.
class Target : public vellum::core::Object {
  VELLUM_CLASS(Target)
 public:
  double x = 0;
  double y = 0;
  // A double by type but not a usable start value, so a check of the type alone would let it
  // through.
  double notANumber = std::numeric_limits<double>::quiet_NaN();
  std::string label = "text";
  // Stays null, which makes the property exist while its value is none.
  vellum::core::Ref<vellum::core::Object> link;
  int writes = 0;
  // Only writes made through reflection come here; tests that assign x directly leave the count
  // alone.
  double set_x(double v) {
    ++writes;
    return x = v;
  }
};

// A record object: its reflected fields are the end values.
class Ends : public vellum::core::Object {
  VELLUM_CLASS(Ends)
 public:
  // y stands before x here and in the registration below, so the expected order cannot come from
  // sorting the names.
  double y = 40;
  double x = 20;
};

}  // namespace kite::tweens::misc::vartweentest

VELLUM_DEFINE_CLASS(kite::tweens::misc::vartweentest::Target, "test.tweens.Target",
                    vellum::core::Object) {
  using kite::tweens::misc::vartweentest::Target;
  // x is registered with its setter, the others as bare fields, so only x can show whether a tween
  // bypasses setters.
  c.property("x", &Target::x, &Target::set_x)
      .field("y", &Target::y)
      .field("notANumber", &Target::notANumber)
      .field("label", &Target::label)
      .field("link", &Target::link);
}

VELLUM_DEFINE_CLASS(kite::tweens::misc::vartweentest::Ends, "test.tweens.Ends",
                    vellum::core::Object) {
  using kite::tweens::misc::vartweentest::Ends;
  c.field("y", &Ends::y).field("x", &Ends::x);
}

namespace kite::tweens::misc {
namespace {

using testing::TweenFixture;
using vartweentest::Ends;
using vartweentest::Target;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class VarTweenTest : public TweenFixture {};

// Lists the property names in the order the tween holds them, which is empty until the first
// update has read them.
std::vector<std::string> namesOf(const Ref<VarTween>& t) {
  std::vector<std::string> out;
  for (const auto& p : t->get_propertyInfos()) out.push_back(p.name);
  return out;
}

TEST_F(VarTweenTest, TweensThroughTheSettersInListOrder) {
  auto target = make<Target>();
  target->x = 10;
  target->y = 100;
  auto t = KtTween::tween(target, {{"y", 0.0}, {"x", 20.0}}, 1);
  EXPECT_TRUE(t->get_propertyInfos().empty()) << "nothing read before the first update";
  target->x = 12;  // changed before the first update: tweened from here
  step();
  EXPECT_EQ(namesOf(t), (std::vector<std::string>{"y", "x"}));
  // A quarter of the way from 12, not from 10: 12 + (20 - 12) * 0.25 = 14.
  EXPECT_EQ(target->x, 14);
  EXPECT_EQ(target->y, 75);
  step(3);
  EXPECT_EQ(target->x, 20);
  EXPECT_EQ(target->y, 0);
  EXPECT_EQ(target->writes, 4) << "x went through its setter once a step";

  auto sprite = make<KtSprite>();
  KtTween::tween(sprite, {{"alpha", 0.0}}, 1);
  step(2);
  EXPECT_EQ(sprite->alpha, 0.5);
  EXPECT_EQ(sprite->colorTransform.alphaMultiplier, 0.5) << "through the sprite's setter";
}

TEST_F(VarTweenTest, RecordsGiveTheirOwnOrder) {
  auto target = make<Target>();
  auto map = Dynamic::map();
  map->set("y", 8.0);
  // An integer on purpose: end values need not be stored as doubles.
  map->set("x", 4);
  auto t = KtTween::tween(target, map, 1);
  step(4);
  EXPECT_EQ(namesOf(t), (std::vector<std::string>{"y", "x"})) << "insertion order";
  EXPECT_EQ(target->x, 4);
  EXPECT_EQ(target->y, 8);

  auto other = make<Target>();
  auto byObject = KtTween::tween(other, Dynamic(make<Ends>()), 1);
  step(4);
  EXPECT_EQ(namesOf(byObject), (std::vector<std::string>{"y", "x"})) << "declaration order";
  EXPECT_EQ(other->x, 20);
  EXPECT_EQ(other->y, 40);
}

TEST_F(VarTweenTest, StartValuesAreReadOnceTheDelayIsOver) {
  auto target = make<Target>();
  auto o = make<TweenOptions>();
  o->startDelay = 0.5;
  auto t = KtTween::tween(target, {{"x", 10.0}}, 1, o);
  step(2);
  EXPECT_EQ(target->writes, 0) << "the delay runs out in the second step";
  EXPECT_TRUE(t->get_propertyInfos().empty());
  // Changed after the delay has run out but before the first moving step, so a start value read
  // any earlier would be 0.
  target->x = 2;
  step();
  EXPECT_EQ(t->get_propertyInfos()[0].startValue, 2);
  EXPECT_EQ(target->x, 2 + 8 * 0.25);
  step(3);
  EXPECT_EQ(target->x, 10);
}

TEST_F(VarTweenTest, ErrorsNameTheProperty) {
  struct Case {
    const char* name;
    Ref<vellum::core::Object> target;
    Dynamic record;
    std::string message;
  };
  auto target = make<Target>();
  auto record = [](const char* name) {
    auto m = Dynamic::map();
    m->set(name, 1.0);
    return Dynamic(m);
  };
  const std::vector<Case> cases = {
      {"a number is no record", target, Dynamic(5),
       "Unsupported properties container - use an object containing key/value pairs."},
      {"no record", target, Dynamic(),
       "Unsupported properties container - use an object containing key/value pairs."},
      {"no target", nullptr, record("x"), "The Object does not have the property \"x\""},
      {"no such property", target, record("z"), "The Object does not have the property \"z\""},
      {"a property whose value is none", target, record("link"),
       "The Object does not have the property \"link\""},
      {"text", target, record("label"), "The property \"label\" is not numeric."},
      {"NaN", target, record("notANumber"), "The property \"notANumber\" is not numeric."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands outside the try block, so an error raised already at creation would fail the test
    // instead of matching.
    KtTween::tween(c.target, c.record, 1);
    try {
      step();
      ADD_FAILURE() << "no error";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // A tween that threw stays in the manager, and the next case's step would run it again.
    manager->clear();
  }
}

TEST_F(VarTweenTest, AFailureKeepsTheEntriesBeforeIt) {
  auto target = make<Target>();
  // The order matters: x is read successfully before label raises the error.
  auto t = KtTween::tween(target, {{"x", 8.0}, {"label", 1.0}}, 1);
  EXPECT_THROW(step(), vellum::core::Error);
  EXPECT_EQ(namesOf(t), (std::vector<std::string>{"x"}));
  step(3);
  // 8 * 0.75 = 6, so only the three later steps count and the step that threw added no time.
  EXPECT_EQ(target->x, 6) << "the entries read go on";
}

TEST_F(VarTweenTest, AnEmptyRecordWritesNothingAndBackwardEndsOnTheStart) {
  auto target = make<Target>();
  auto t = KtTween::tween(target, KtTween::Values{}, 1);
  step(2);
  EXPECT_TRUE(t->get_propertyInfos().empty());

  auto o = make<TweenOptions>();
  o->type = KtTween::ONESHOT | KtTween::BACKWARD;
  target->x = 3;
  KtTween::tween(target, {{"x", 7.0}}, 1, o);
  step();
  // Backward runs the scale from 1 down to 0, so after a quarter 3 + (7 - 3) * 0.75 = 6.
  EXPECT_EQ(target->x, 6);
  step(3);
  EXPECT_EQ(target->x, 3);
}

TEST_F(VarTweenTest, DestroyDropsTheTargetAndKeepsTheEntries) {
  auto target = make<Target>();
  auto t = KtTween::tween(target, {{"x", 8.0}}, 1);
  step();
  t->destroy();
  EXPECT_EQ(t->get_propertyInfos().size(), 1u);
  step();
  // 8 * 0.25 = 2 was written by the single step before the destroy; the later step must not reach
  // the target.
  EXPECT_EQ(target->x, 2) << "no write after the destroy";
}

}  // namespace
}  // namespace kite::tweens::misc
