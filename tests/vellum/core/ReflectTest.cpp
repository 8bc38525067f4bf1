/*
 * Registers three small classes with the reflection system and checks how it lists methods, guards
 * class names and refuses values of the wrong kind. Each class declares itself with VELLUM_CLASS
 * in its body and describes its members in a VELLUM_DEFINE_CLASS block at global scope, after the
 * namespace is closed. The tests then reach fields and properties by name, and compare the error
 * texts word for word.
 */
#include "vellum/core/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reflecttest {

using vellum::core::Object;
using vellum::core::Ref;

class Bird : public Object {
  VELLUM_CLASS(Bird)
 public:
  double wings = 2;
  std::string song;
  double set_wings(double v) { return wings = v; }
  virtual void sing() {}
  void fly() {}
};

class Owl : public Bird {
  VELLUM_CLASS(Owl)
 public:
  void sing() override {}
  void hoot() {}
};

// Offers a bool and an object reference as targets, the kinds of member that Bird lacks.
class Nest : public Object {
  VELLUM_CLASS(Nest)
 public:
  Ref<Bird> bird;
  bool occupied = false;
};

}  // namespace reflecttest

VELLUM_DEFINE_CLASS(reflecttest::Bird, "test.reflect.Bird", vellum::core::Object) {
  // wings is bound with its setter, so it can be written through setProperty; song is a bare
  // field.
  c.property("wings", &Bird::wings, &Bird::set_wings).field("song", &Bird::song).constructor();
  c.method("sing", &Bird::sing).method("fly", &Bird::fly);
}
VELLUM_DEFINE_CLASS(reflecttest::Owl, "test.reflect.Owl", reflecttest::Bird) {
  // sing is registered again, and after hoot, to show that an override keeps the place its base
  // gave it: the list is sing, fly, hoot.
  c.method("hoot", &Owl::hoot).method("sing", &Owl::sing).constructor();
}
VELLUM_DEFINE_CLASS(reflecttest::Nest, "test.reflect.Nest", vellum::core::Object) {
  c.field("bird", &Nest::bird).field("occupied", &Nest::occupied).constructor();
}

namespace {

using namespace vellum::core;
using reflecttest::Bird;
using reflecttest::Nest;

TEST(Reflect, MethodNamesListTheBasesFirstAndAnOverrideOnce) {
  EXPECT_EQ(reflecttest::Owl::staticClass().methodNames(),
            (std::vector<std::string>{"sing", "fly", "hoot"}));
  EXPECT_EQ(Bird::staticClass().methodNames(), (std::vector<std::string>{"sing", "fly"}));
}

TEST(Reflect, ASecondClassUnderATakenNameIsRefusedNamingBoth) {
  // Has the registered name of Bird but another C++ name, the third argument. Only that name lets
  // the message tell the two classes apart.
  ClassInfo impostor("test.reflect.Bird", &Object::staticClass(), "reflecttest::Impostor");
  try {
    Reflect::registerClass(impostor);
    ADD_FAILURE() << "registered twice";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("test.reflect.Bird"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("reflecttest::Bird"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("reflecttest::Impostor"), std::string::npos) << e.message();
  }
  EXPECT_EQ(Reflect::findClass("test.reflect.Bird"), &Bird::staticClass()) << "the first stays";
  // The conflict depends on the ClassInfo being a different one, not on the name being seen twice.
  Reflect::registerClass(Bird::staticClass());  // the same class again is no conflict
}

TEST(Reflect, WritesOfTheWrongKindNameTheClassThePropertyAndTheKinds) {
  auto nest = make<Nest>();
  auto bird = make<Bird>();
  struct Case {
    // A plain pointer that owns nothing; the nest and bird references above keep the objects alive
    // while the table is used.
    Object* target;
    const char* member;
    Dynamic value;
    bool throughSetter;
    const char* message;
  };
  // Made before the table: built inside its brace list, GCC 12 cannot follow the variant's
  // storage and warns it may be read uninitialized.
  const Dynamic wrongBird(Ref<Object>(make<Nest>()));
  const Case cases[] = {
      {bird.get(), "wings", Dynamic("two"), true,
       "Invalid Cast: wings of test.reflect.Bird takes a float, not a string"},
      {bird.get(), "wings", Dynamic::map(), false,
       "Invalid Cast: wings of test.reflect.Bird takes a float, not a map"},
      {nest.get(), "occupied", Dynamic::array({1}), false,
       "Invalid Cast: occupied of test.reflect.Nest takes a bool, not an array"},
      {nest.get(), "bird", wrongBird, false,
       "Invalid Cast: bird of test.reflect.Nest takes an object of class test.reflect.Bird, "
       "not an object of class test.reflect.Nest"},
  };
  for (const auto& c : cases) {
    try {
      // Both ways of writing, through the setter and straight to the field, must refuse with the
      // same form of message.
      if (c.throughSetter)
        Reflect::setProperty(*c.target, c.member, c.value);
      else
        Reflect::setField(*c.target, c.member, c.value);
      ADD_FAILURE() << c.message << ": written";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
  EXPECT_EQ(bird->wings, 2) << "nothing half-written";
  // The same static type as wrongBird, but this object is a Bird and is accepted.
  Reflect::setField(*nest, "bird", Dynamic(Ref<Object>(bird)));
  EXPECT_EQ(nest->bird, bird);
  Reflect::setProperty(*bird, "wings", 3);
  EXPECT_EQ(bird->wings, 3) << "an int is a fine float";
}

}  // namespace
