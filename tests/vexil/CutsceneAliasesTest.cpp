// The cutscene's alias table: entries by art style, ids as written, the later entry winning.
#include "vexil/util/CutsceneAliases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "vexil/BattleScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class CutsceneAliasesTest : public test::BattleScreenFixture {
 protected:
  // Call this before making a table, since a table is filled from the file as it is constructed.
  void aliases(const std::string& entries) {
    addText("assets/xml/scenes/aliases.xml", "<aliases>" + entries + "</aliases>");
  }
};

TEST_F(CutsceneAliasesTest, EntriesCountByStyleAndIdsAreTakenAsWritten) {
  // The ids split at commas and are not trimmed, so the first entry gives "a", "b" and " c". The
  // second replaces the image of "a" with A2 but names no light, so LA stays. An entry without ids
  // is filed under the empty name, and an unknown condition such as "sometimes" counts in both
  // styles.
  aliases(
      "<alias ids='a,b, c' src='A' light='LA'/>"
      "<alias ids='a' src='A2'/>"
      "<alias ids='h' src='H' if='HD'/>"
      "<alias ids='o' src='O' if='original'/>"
      "<alias ids='x' src='X' if='sometimes'/>"
      "<other ids='z' src='Z'/>"
      "<alias src='E'/>"
      "<alias ids='l' light='L'/>");
  struct Case {
    bool hd;
    std::map<std::string, std::string> images, lights;
  };
  const Case cases[] = {
      {true,
       {{"a", "A2"}, {"b", "A"}, {" c", "A"}, {"h", "H"}, {"x", "X"}, {"", "E"}},
       {{"a", "LA"}, {"b", "LA"}, {" c", "LA"}, {"l", "L"}}},
      {false,
       {{"a", "A2"}, {"b", "A"}, {" c", "A"}, {"o", "O"}, {"x", "X"}, {"", "E"}},
       {{"a", "LA"}, {"b", "LA"}, {" c", "LA"}, {"l", "L"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hd ? "hd" : "original");
    auto t = make<CutsceneAliases>(c.hd);
    EXPECT_EQ(t->images, c.images);
    EXPECT_EQ(t->lights, c.lights);
    EXPECT_EQ(t->images.count("c"), 0u) << "the blank belongs to the name";
  }
}

TEST_F(CutsceneAliasesTest, AMissingFileIsAnEmptyTableAndOneTraceLine) {
  // With no roots the library has nowhere to find the file; the traces are cleared so that only
  // lines from the construction are counted.
  library->roots.clear();
  traces.clear();
  auto t = make<CutsceneAliases>(true);
  EXPECT_TRUE(t->images.empty());
  EXPECT_TRUE(t->lights.empty());
  EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                          [](const std::string& s) { return s.find("aliases") != std::string::npos; }),
            1);
}

TEST_F(CutsceneAliasesTest, TheSampleFileHasItsThreeEntries) {
  // Nothing is written here first, so both tables read the sample file. The entry for
  // "harrow_dusk" belongs to the original style alone, so it must be missing from the other table.
  auto hd = make<CutsceneAliases>(true), original = make<CutsceneAliases>(false);
  EXPECT_EQ(hd->images.at("wren_cloak"), "wren");
  EXPECT_EQ(hd->lights.at("brannoc_angry"), "brannoc");
  EXPECT_EQ(hd->images.count("harrow_dusk"), 0u);
  EXPECT_EQ(original->images.at("harrow_dusk"), "harrow_square");
}

}  // namespace
}  // namespace com::corvanta::vexil
