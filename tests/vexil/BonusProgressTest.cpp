// The bonus missions' feats of a pass: a new record from the current pass's bonus data, the earned
// flags following the achieved feats.
#include "vexil/progress/BonusProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/xml/XmlElement.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

const char* BONUSES = R"(<bonuses>
  <bonus id="ford"><rewards>
    <reward type="gold" value="5" feat="reach_wave" goal="4"/>
    <reward type="gold" value="9" feat="perfect" goal="true"/>
  </rewards></bonus>
  <bonus id="hill"><rewards><reward type="gold" value="1" feat="pass" goal="true"/>
  </rewards></bonus>
</bonuses>)";

class BonusProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Main::OMNI;
    hub = make<OmniData>();
    Main::OMNI = hub;
    hub->index = make<IndexData>(vellum::xml::XmlElement::parse("<index/>", "index.xml").firstElement());
    auto root = vellum::xml::XmlElement::parse(BONUSES, "bonus.xml").firstElement();
    hub->index->parseBonus(root, false);
    hub->index->parseBonus(root, true);
  }
  void TearDown() override { Main::OMNI = saved; }
  Ref<BonusData> bonus(size_t i, bool plus = false) {
    return (*(plus ? hub->index->_bonuses_plus : hub->index->_bonuses))[i];
  }
  Ref<OmniData> saved, hub;
};

TEST_F(BonusProgressTest, ANewRecordHoldsEveryFeatOfTheCurrentPassUnachieved) {
  auto progress = make<BonusProgress>();
  ASSERT_NE(progress->list_index, nullptr);
  EXPECT_EQ(progress->list_index->size(), 2u);
  auto ford = progress->getBonusProgressEntry("ford");
  ASSERT_NE(ford, nullptr);
  EXPECT_EQ(ford->level_id, "ford");
  ASSERT_EQ(ford->achievements->size(), 2u);
  const auto& wave = *(*ford->achievements)[0];
  EXPECT_EQ(wave.type, BonusProgress::REACH_WAVE);
  EXPECT_EQ(wave.criteria, "4");
  EXPECT_EQ(wave.value, "0");
  EXPECT_EQ(wave.title, "null");
  EXPECT_FALSE(wave.achieved);
  EXPECT_EQ(progress->getBonusProgressEntry("nowhere"), nullptr);

  progress->destructBonusAchievements();
  EXPECT_EQ(progress->list_index, nullptr);
  EXPECT_EQ(progress->getBonusProgressEntry("ford"), nullptr);
  progress->synchBonusData();  // nothing to follow, nothing touched
}

TEST_F(BonusProgressTest, TheEarnedFlagsFollowTheAchievedFeats) {
  auto progress = make<BonusProgress>();
  auto ford = progress->getBonusProgressEntry("ford");
  (*ford->achievements)[1]->achieved = true;
  bonus(0)->rewards_earned->push_back(1);  // a flag past the entry's feats keeps its value
  (*bonus(1)->rewards_earned)[0] = 1;
  progress->list_index->erase("hill");  // a mission without an entry keeps its flags
  progress->synchBonusData();
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(*bonus(1)->rewards_earned, (std::vector<int32_t>{1}));

  (*ford->achievements)[1]->achieved = false;
  (*ford->achievements)[0]->achieved = true;
  progress->synchBonusData();
  EXPECT_EQ(*bonus(0)->rewards_earned, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(*bonus(0, true)->rewards_earned, (std::vector<int32_t>{0, 0})) << "the other pass";
}

TEST_F(BonusProgressTest, TheRecordTakesTheFeatsOfThePassBeingPlayed) {
  hub->index->parseBonus(vellum::xml::XmlElement::parse(R"(<bonuses><bonus id="hill"><rewards>
      <reward type="gold" value="1" feat="kill_wave" goal="7"/></rewards></bonus></bonuses>)",
                                                        "bonus.xml")
                             .firstElement(),
                         true);
  hub->PLAY_PLUS = true;
  auto progress = make<BonusProgress>();
  auto hill = progress->getBonusProgressEntry("hill");
  ASSERT_NE(hill, nullptr);
  ASSERT_EQ(hill->achievements->size(), 1u);
  EXPECT_EQ((*hill->achievements)[0]->type, BonusProgress::KILL_WAVE);
  EXPECT_EQ((*hill->achievements)[0]->criteria, "7");
}

TEST_F(BonusProgressTest, AHubWithoutBonusDataGivesAnEmptyRecord) {
  Main::OMNI = make<OmniData>();
  auto progress = make<BonusProgress>();
  ASSERT_NE(progress->list_index, nullptr);
  EXPECT_TRUE(progress->list_index->empty());
  progress->synchBonusData();
}

}  // namespace
}  // namespace com::corvanta::vexil
