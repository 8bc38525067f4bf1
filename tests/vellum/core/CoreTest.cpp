/*
 * Pins the rules of the core types: number conversion and text, callable identity, creation and
 * access by name, dynamic values, enum tables, null references and error reports. Animal and Dog
 * serve as the sample classes: they are registered under "test." names, so the same objects can be
 * used directly, through a bound method or by name. Dog counts the calls of its setter, which
 * tells a property write from a plain field write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

using namespace vellum::core;

namespace coretest {

class Animal : public Object {
  VELLUM_CLASS(Animal)
 public:
  void init(double legs) { set_legs(legs); }
  // Creating by name without arguments ends here: init(4) calls the virtual setter, so a Dog goes
  // through its own override and counts one call.
  void init() { init(4); }
  virtual double set_legs(double v) { return legs = v + _bonus; }
  int speak(int times) { return times * 2; }
  double legs = 0;
  // Raised only by Dog's override; a plain Animal leaves it at 0.
  int setterCalls = 0;

 private:
  // Stays 0 here, so legs equals the value passed in. It is registered although private, and so
  // shows up in the list of fields.
  double _bonus = 0;
};

class Dog : public Animal {
  VELLUM_CLASS(Dog)
 public:
  double set_legs(double v) override {
    ++setterCalls;
    return Animal::set_legs(v);
  }
  std::string name = "rex";
};

}  // namespace coretest

using coretest::Animal;
using coretest::Dog;

VELLUM_DEFINE_CLASS(coretest::Animal, "test.Animal", vellum::core::Object) {
  // The property ties the name to both the member and its setter: setProperty calls set_legs,
  // while setField writes legs directly. The setter is virtual, so a Dog is still reached through
  // its override.
  c.property("legs", &Animal::legs, &Animal::set_legs).field("_bonus", &Animal::_bonus);
  c.method("speak", &Animal::speak).constructor();
}
VELLUM_DEFINE_CLASS(coretest::Dog, "test.Dog", coretest::Animal) {
  c.field("name", &Dog::name).constructor();
}

TEST(Num, ToIntFollowsTheConversionRule) {
  struct Case {
    double in;
    int32_t out;
  };
  // Values wrap to their low 32 bits, so 4294967301 gives 5 and -2147483649 gives 2147483647.
  // Beyond the 64-bit range, as with 9.3e18, and for the infinities the result is 0 instead. NaN
  // gives INT32_MIN unless the caller passes its own fallback.
  const Case cases[] = {
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, 2147483647},
      {2147483648.0, -2147483647 - 1},
      {4294967296.0 + 5, 5},
      {-2147483649.0, 2147483647},
      {9.3e18, 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::nan(""), INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::toInt(c.in), c.out) << c.in;
  EXPECT_EQ(Num::toInt(std::nan(""), 0), 0);
  // Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2.
  EXPECT_EQ(Num::roundInt(2.5), 3);
  EXPECT_EQ(Num::roundInt(-2.5), -2);
  EXPECT_EQ(Num::floorInt(-0.5), -1);
  EXPECT_EQ(Num::ceilInt(-0.5), 0);
  EXPECT_EQ(Num::wrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(Num::wrapMul(65536, 65536), 0);
}

TEST(Num, TextForm) {
  EXPECT_EQ(Num::toText(2.0), "2");
  EXPECT_EQ(Num::toText(1.2345678, 3), "1.235");
  EXPECT_EQ(Num::toText(0.5), "0.5");
  EXPECT_EQ(Num::toText(-0.0), "0");
  // The sum is really 0.30000000000000004; the default form drops such trailing noise, so the text
  // need not read back as the same double.
  EXPECT_EQ(Num::toText(0.1 + 0.2), "0.3");
  EXPECT_EQ(Num::toText(1e21), "1e+21");
  EXPECT_EQ(Num::toText(std::nan("")), "NaN");
  EXPECT_EQ(Num::toText(-std::numeric_limits<double>::infinity()), "-Infinity");
}

namespace {
int freeFn(int v) {
  return v + 1;
}
int otherFn(int v) {
  return v + 2;
}
}  // namespace

TEST(Callable, IdentityRules) {
  using F = Callable<int(int)>;
  EXPECT_EQ(F(&freeFn), F(&freeFn));
  EXPECT_FALSE(F(&freeFn) == F(&otherFn));

  auto dog = make<Dog>();
  auto other = make<Dog>();
  // A bound method is identified by its object and method together, whether bound through a
  // reference or a raw pointer.
  auto m1 = F::bind(dog, &Animal::speak);
  auto m2 = F::bind(dog.get(), &Animal::speak);
  EXPECT_EQ(m1, m2);
  EXPECT_FALSE(m1 == F::bind(other, &Animal::speak));
  EXPECT_EQ(m1(3), 6);

  auto lambda = [](int v) { return v; };
  // Lambdas cannot be compared, so each wrapping gets an identity of its own, even of the same
  // lambda; only copies of one Callable are equal. Whoever needs to find a callback again must
  // keep the Callable.
  F a(lambda), b(lambda);
  EXPECT_FALSE(a == b);
  F copy = a;
  EXPECT_EQ(copy, a);
  EXPECT_EQ(F(), F(nullptr));
  EXPECT_FALSE(F() == a);
}

TEST(Callable, BoundMethodIsSkippedOnceTheObjectIsGone) {
  using F = Callable<int(int)>;
  F f;
  {
    auto dog = make<Dog>();
    f = F::bind(dog, &Animal::speak);
    EXPECT_TRUE(f.isAlive());
  }
  // Binding does not keep the object alive. A call after its end returns the default value, here
  // 0, whereas calling an empty Callable throws.
  EXPECT_FALSE(f.isAlive());
  EXPECT_EQ(f(5), 0);
  EXPECT_THROW(F()(1), Error);
}

TEST(Reflection, CreatesFindsAndAccessesByName) {
  auto obj = Reflect::createInstance("test.Dog");
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->getClass().name(), "test.Dog");
  EXPECT_EQ(obj->getClass().simpleName(), "Dog");
  EXPECT_TRUE(Reflect::is<Animal>(obj.get()));
  EXPECT_TRUE(Reflect::is<Object>(obj.get()));
  EXPECT_FALSE(Reflect::is<Dog>(make<Animal>().get()));

  auto& dog = static_cast<Dog&>(*obj);
  EXPECT_EQ(dog.legs, 4);  // init ran after construction, through the override
  EXPECT_EQ(dog.setterCalls, 1);

  Reflect::setProperty(dog, "legs", 3);
  EXPECT_EQ(dog.setterCalls, 2);
  Reflect::setField(dog, "legs", 7.5);
  EXPECT_EQ(dog.setterCalls, 2);
  EXPECT_EQ(Reflect::getField(dog, "legs").asFloat(), 7.5);
  Reflect::setField(dog, "name", "fido");
  EXPECT_EQ(dog.name, "fido");
  // Reading an unknown field gives null, but writing one throws.
  EXPECT_TRUE(Reflect::getField(dog, "missing").isNull());
  EXPECT_THROW(Reflect::setField(dog, "missing", 1), Error);
  EXPECT_EQ(Reflect::callMethod(dog, "speak", {Dynamic(21)}).asInt(), 42);
  // The missing argument counts as 0, so speak returns 0 * 2.
  EXPECT_EQ(Reflect::callMethod(dog, "speak").asInt(), 0);
  EXPECT_THROW(Reflect::callMethod(dog, "bark"), Error);
  EXPECT_THROW(Reflect::createInstance("test.Cat"), Error);
  // Inherited fields come first, in the order registered; setterCalls was never registered and is
  // absent.
  EXPECT_EQ(Reflect::fields(dog), (std::vector<std::string>{"legs", "_bonus", "name"}));
}

TEST(Dynamic, ConversionsAndText) {
  EXPECT_EQ(Dynamic(2.0).toString(), "2");
  EXPECT_EQ(Dynamic(true).toString(), "true");
  EXPECT_EQ(Dynamic().toString(), "null");
  EXPECT_EQ(Dynamic(2.9).asInt(), 2);
  EXPECT_EQ(Dynamic(3), Dynamic(3.0));
  EXPECT_THROW(Dynamic("x").asInt(), Error);
  auto arr = Dynamic::array({1, "a", 2.5});
  EXPECT_EQ(Dynamic(arr).toString(), "[1,a,2.5]");
  auto map = Dynamic::map();
  map->set("b", 1);
  map->set("a", 2);
  map->set("b", 3);
  // Keys keep the order of first insertion: setting "b" again changes its value but not its place.
  EXPECT_EQ(map->keys(), (std::vector<std::string>{"b", "a"}));
  map->remove("b");
  EXPECT_EQ(map->get("a").asInt(), 2);
  EXPECT_TRUE(map->get("b").isNull());
  auto dog = make<Dog>();
  Dynamic d(dog);
  // An object may be taken out as its base class, but taking a plain Animal out as a Dog throws.
  EXPECT_EQ(d.as<Ref<Animal>>().get(), dog.get());
  EXPECT_THROW(Dynamic(make<Animal>()).as<Ref<Dog>>(), Error);
}

namespace coretest {
enum class Axes { X, Y, XY };
}
// Each entry holds the value, its number and its text, and the conversions below follow this
// table. The specialisation must stand before the first use of Enum with Axes.
template <>
struct vellum::core::EnumInfo<coretest::Axes> {
  static constexpr std::string_view typeName = "Axes";
  static constexpr std::array<EnumEntry<coretest::Axes>, 3> entries{
      {{coretest::Axes::X, 0, "X"}, {coretest::Axes::Y, 1, "Y"}, {coretest::Axes::XY, 2, "XY"}}};
};

TEST(Enum, Conversions) {
  using E = Enum<coretest::Axes>;
  EXPECT_EQ(E::fromString("XY"), coretest::Axes::XY);
  EXPECT_EQ(E::toString(coretest::Axes::Y), "Y");
  EXPECT_EQ(E::fromInt(0), coretest::Axes::X);
  EXPECT_EQ(E::toInt(coretest::Axes::XY), 2);
  EXPECT_THROW(E::fromString("Z"), Error);
  EXPECT_THROW(E::fromInt(7), Error);
}

TEST(Ref, NullDereferenceRaisesTheSystemError) {
  Ref<Dog> dog;
  EXPECT_THROW(dog->speak(1), NullReferenceError);
  // The guard turns an uncaught Error into exit code 1 and otherwise hands back the function's own
  // result.
  EXPECT_EQ(Error::runGuarded([]() -> int { throw Error("boom %s"); }), 1);
  EXPECT_EQ(Error::runGuarded([] { return 3; }), 3);
}

namespace coretest {

// Not inlined, so its name is what the error must report.
[[gnu::noinline]] int speakThroughNull(const Ref<Dog>& dog) {
  return dog->speak(1);
}

}  // namespace coretest

TEST(Error, TheGuardSaysWhereTheErrorWasRaised) {
  try {
    throw Error("raised here");
  } catch (const Error& e) {
    ASSERT_FALSE(e.stack().empty());
    EXPECT_NE(e.stack()[0].find("tests/vellum/core/CoreTest.cpp line"), std::string::npos)
        << e.stack()[0];
    EXPECT_NE(e.stack()[0].find("TestBody"), std::string::npos) << e.stack()[0];
  }
  try {
    coretest::speakThroughNull(Ref<Dog>());
    // Without this a call that fails to throw would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const NullReferenceError& e) {
    EXPECT_EQ(e.message(), "Null Object Reference");
    // A null reference reports a single entry, naming the function that used it and the class it
    // should have pointed to.
    ASSERT_EQ(e.stack().size(), 1u);
    EXPECT_NE(e.stack()[0].find("coretest::speakThroughNull"), std::string::npos) << e.stack()[0];
    EXPECT_NE(e.stack()[0].find("a null coretest::Dog"), std::string::npos) << e.stack()[0];
  }
  // The guard writes the call stack on standard output and the error alone on standard error.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Error::runGuarded([]() -> int { return coretest::speakThroughNull(Ref<Dog>()); }), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can match only at the start, so this checks how the output
  // begins.
  EXPECT_EQ(out.rfind("Called from coretest::speakThroughNull", 0), 0u) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(err, "Error : Null Object Reference\n");
}
