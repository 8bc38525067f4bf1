#include "vexil/OptionsData.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;

vellum::core::Ref<OptionsData> sample() {
  auto crash = Dynamic::map();
  crash->set("replay", true);
  crash->set("text", "TRUE");
  crash->set("zero", 0);
  auto access = Dynamic::map();
  access->set("exp_mult", 1.5);
  access->set("exp_text", "2.25");
  access->set("word", "fast");
  auto tree = Dynamic::map();
  tree->set("crash", Dynamic(crash));
  tree->set("access", Dynamic(access));
  tree->set("flat", 7);
  return make<OptionsData>(Dynamic(tree));
}

TEST(OptionsDataTest, DottedKeysReachNestedValues) {
  auto o = sample();
  EXPECT_EQ(o->get("flat").asInt(), 7);
  EXPECT_EQ(o->getString("flat"), "7");
  EXPECT_TRUE(o->getBool("crash.replay"));
  EXPECT_TRUE(o->getBool("crash.text"));
  EXPECT_FALSE(o->getBool("crash.zero"));
  EXPECT_EQ(o->getFloat("access.exp_mult"), 1.5);
  EXPECT_EQ(o->getFloat("access.exp_text"), 2.25);
  EXPECT_EQ(o->getFloat("access.word"), 0);
}

TEST(OptionsDataTest, MissingKeysAndAnEmptyTreeAnswerEmpty) {
  auto o = sample();
  auto empty = make<OptionsData>();
  for (const auto& opt : {o, empty}) {
    for (const char* key : {"nope", "crash.nope", "flat.deeper", "", "crash."}) {
      EXPECT_TRUE(opt->get(key).isNull()) << key;
      EXPECT_EQ(opt->getString(key), "") << key;
      EXPECT_FALSE(opt->getBool(key)) << key;
      EXPECT_EQ(opt->getFloat(key), 0) << key;
    }
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
