/*
 * Checks what baking the stat table and the hidden flavours leaves in the hub, feeding the loader
 * XML text placed under the asset paths it reads. A test adds its text, runs one bake step and
 * then reads the hub's list. Since one loader and one hub serve a whole test, a second bake shows
 * whether a new or failing run replaces, empties or keeps the earlier list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/StatBucket.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

class DataLoaderStatsTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the loader is built on the fixture's hub.
    UserFoldersFixture::SetUp();
    loader = make<DataLoader>(hub);
  }
  // Turns the outcome into a string, so one comparison fails both for a wrong message and for a
  // missing error. Exceptions of other types pass through to the test framework.
  std::string error(const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.message();
    }
    return "no error";
  }
  Ref<DataLoader> loader;
};

TEST_F(DataLoaderStatsTest, StatsWithTheirDefaults) {
  addText("assets/xml/stats.xml", R"(<stats>
      <stat id="hp"/>
      <stat id="Dodge" visible="no" name="$N" short="$S" description="$D" format="PERCENT"
            decimals="1" digits="3" multiplier="100"/>
      <stat/>
      <stat id="x" visible="1" decimals="two" multiplier="lots"/>
      <other id="ignored"/>
    </stats>)");
  loader->bakeStats();
  ASSERT_EQ(hub->list_stats->size(), 4u);
  // Texts left out are built from the upper-cased id, so "hp" gives "$MISC_HP" and
  // "$MISC_HP_SHORT". Absent decimals and digits read as -1.
  const auto& hp = hub->list_stats->at(0);
  EXPECT_EQ(hp->stat, "hp");
  EXPECT_TRUE(hp->visible);
  EXPECT_EQ(hp->name, "$MISC_HP");
  EXPECT_EQ(hp->shortName, "$MISC_HP_SHORT");
  EXPECT_EQ(hp->description, "$STAT_DESC_HP");
  EXPECT_EQ(hp->format, enums::NumFormat::Decimal);
  EXPECT_EQ(hp->decimals, -1);
  EXPECT_EQ(hp->digits, -1);
  EXPECT_DOUBLE_EQ(hp->multiplier, 1);
  const auto& dodge = hub->list_stats->at(1);
  EXPECT_EQ(dodge->stat, "Dodge");
  EXPECT_FALSE(dodge->visible);
  EXPECT_EQ(dodge->name, "$N");
  EXPECT_EQ(dodge->shortName, "$S");
  EXPECT_EQ(dodge->description, "$D");
  EXPECT_EQ(dodge->format, enums::NumFormat::Percent);
  EXPECT_EQ(dodge->decimals, 1);
  EXPECT_EQ(dodge->digits, 3);
  EXPECT_DOUBLE_EQ(dodge->multiplier, 100);
  const auto& blank = hub->list_stats->at(2);
  // A stat without an id is still stored; its default texts are built round the empty id, hence
  // the double underscore.
  EXPECT_EQ(blank->stat, "");
  EXPECT_EQ(blank->name, "$MISC_");
  EXPECT_EQ(blank->shortName, "$MISC__SHORT");
  EXPECT_EQ(blank->description, "$STAT_DESC_");
  const auto& bad = hub->list_stats->at(3);
  EXPECT_EQ(bad->decimals, 0) << "a present integer that is no number";
  // NaN is unequal even to itself, so only isnan can check it.
  EXPECT_TRUE(std::isnan(bad->multiplier));
  EXPECT_EQ(hub->getStatBucket("Dodge"), dodge);

  addText("assets/xml/stats.xml", "<stats/>");
  // Holding the old list keeps its address in use, so the pointer comparison below really proves a
  // new list.
  auto before = hub->list_stats;
  loader->bakeStats();
  EXPECT_TRUE(hub->list_stats->empty());
  EXPECT_NE(hub->list_stats, before);
}

TEST_F(DataLoaderStatsTest, AnUnknownFormatStopsTheStepAndChangesNothing) {
  addText("assets/xml/stats.xml", "<stats><stat id='hp'/></stats>");
  loader->bakeStats();
  auto before = hub->list_stats;
  // The valid first stat matters: a step that filled the hub while reading would leave "a" behind
  // before failing on "Roman".
  addText("assets/xml/stats.xml", "<stats><stat id='a'/><stat id='b' format='Roman'/></stats>");
  EXPECT_EQ(error([&] { loader->bakeStats(); }),
            "assets/xml/stats.xml: Error! \"roman\" is not recognized!");
  EXPECT_EQ(hub->list_stats, before);
  EXPECT_EQ(before->size(), 1u);
}

TEST_F(DataLoaderStatsTest, HiddenFlavours) {
  addText("assets/xml/defender_skills.xml",
          "<skills><hidden_flavors><flavor id='Burn'/><flavor/><other id='x'/><flavor id='burn'/>"
          "</hidden_flavors><hidden_flavors><flavor id='second'/></hidden_flavors></skills>");
  loader->bakeSkills();
  // Ids are lower-cased, a missing id becomes "", and duplicates stay in document order. Only the
  // first hidden_flavors element counts, so "second" is absent.
  EXPECT_EQ(*hub->list_ui_hidden_flavors, (std::vector<std::string>{"burn", "", "burn"}));
  auto before = hub->list_ui_hidden_flavors;
  addText("assets/xml/defender_skills.xml", "<skills/>");
  EXPECT_EQ(error([&] { loader->bakeSkills(); }),
            "assets/xml/defender_skills.xml: skills is missing element hidden_flavors");
  EXPECT_EQ(hub->list_ui_hidden_flavors, before);
}

TEST_F(DataLoaderStatsTest, TheShippedStats) {
  loader->bakeStats();
  ASSERT_NE(hub->getStatBucket("hp"), nullptr);
  EXPECT_EQ(hub->getStatBucket("hp")->name, "$MISC_HP");
  EXPECT_EQ(hub->getStatBucket("xp_reward", true), nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
