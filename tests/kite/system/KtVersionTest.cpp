/*
 * Checks the text KtVersion forms from its three numbers and the static build id, and that its
 * constructor and fields can be reached by name. The build id is shared by all instances, so each
 * test sets it before it calls toString.
 */
#include <gtest/gtest.h>

#include "kite/system/KtVersion.h"
#include "vellum/core/Reflect.h"

using kite::system::KtVersion;
using vellum::core::make;

namespace {

// Sets the build id for one test and puts the old one back.
class KtVersionTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = KtVersion::sha; }
  void TearDown() override { KtVersion::sha = saved; }
  std::string saved;
};

}  // namespace

TEST_F(KtVersionTest, TextTable) {
  struct Case {
    int major, minor, patch;
    const char* sha;
    const char* text;
  };
  // At most seven characters of the id follow the "@", so the newline after the long one never
  // shows; "abc" is used whole, and an empty id drops the "@" too.
  const Case cases[] = {
      {4, 1, 0, "", "Kite 4.1.0"},
      {4, 1, 0, "0123456789abcdef0123456789abcdef01234567\n", "Kite 4.1.0@0123456"},
      {1, 2, 3, "abc", "Kite 1.2.3@abc"},
      {-1, 0, -2, "", "Kite -1.0.-2"},
  };
  for (const auto& c : cases) {
    KtVersion::sha = c.sha;
    EXPECT_EQ(make<KtVersion>(c.major, c.minor, c.patch)->toString(), c.text);
  }
}

TEST_F(KtVersionTest, TheSuffixIsFormedAtEachCall) {
  auto v = make<KtVersion>(4, 1, 0);
  KtVersion::sha = "";
  EXPECT_EQ(v->toString(), "Kite 4.1.0");
  KtVersion::sha = "feedfacecafe";
  EXPECT_EQ(v->toString(), "Kite 4.1.0@feedfac");
}

TEST_F(KtVersionTest, FieldsByName) {
  KtVersion::sha = "";
  auto obj = vellum::core::Reflect::createInstance("kite.system.KtVersion", {4, 1, 7});
  vellum::core::Reflect::setField(*obj, "minor", 9);
  EXPECT_EQ(vellum::core::Reflect::getField(*obj, "patch").asInt(), 7);
  EXPECT_EQ(obj->toString(), "Kite 4.9.7");
}
