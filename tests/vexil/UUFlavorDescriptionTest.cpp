#include <gtest/gtest.h>

#include "loom/Assets.h"
#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/LexiconEx.h"

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

namespace {

class UUFlavorDescriptionTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    LocaleHubFixture::SetUp();
    auto& ui = *OmniData::OMNI->LOCALE_DATA->indexData->at("ui");
    ui["$FLAV_DESC_POISON"] = "<PERCENT>% for <TIME>s<EXTRA><EXTRA_TIME>";
    ui["$FLAV_DESC_POISON_DIRECT"] = "<AMTDMG> over <TIME>s<EXTRA>";
    ui["$FLAV_DESC_POISON_SHORT"] = "poisons";
    ui["$FLAV_DESC_STUN"] = "";
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  // A skill whose level i + 1 holds levels[i].
  static Ref<Skill> skill(const char* skillClass,
                          std::vector<std::vector<std::pair<const char*, const char*>>> levels) {
    auto s = make<Skill>();
    s->skillClass = skillClass;
    s->skillInfo = ArrayStringPair::_new();
    s->levelStats = std::make_shared<std::vector<ArrayStringPair>>();
    for (const auto& level : levels) {
      auto pairs = ArrayStringPair::_new();
      for (const auto& [a, b] : level) ArrayStringPair::push(pairs, std::string(a), std::string(b));
      s->levelStats->push_back(pairs);
    }
    return s;
  }

};

}  // namespace

TEST_F(UUFlavorDescriptionTest, PassiveFiguresAndTheNextLevelsGain) {
  auto poison = skill("passive", {{{"amount", "0.25"}, {"time", "3"}},
                                  {{"amount", "0.3"}, {"time", "4"}},
                                  {{"amount", "0.3"}, {"time", "5"}}});
  EXPECT_EQ(GameTexts::getFlavorDescription(poison, 1, "poison", 0, nullptr), "*25% for 3s");
  EXPECT_EQ(GameTexts::getFlavorDescription(poison, 1, "poison", 0, nullptr, true),
            "*25% for 3s@+5%@ @+1@ ");
  // A gain in time alone: the amount's gain text is empty, the time's is shown.
  EXPECT_EQ(GameTexts::getFlavorDescription(poison, 2, "poison", 0, nullptr, true),
            "*30% for 4s@+1@ ");

  // Level 9 and above never show a gain.
  std::vector<std::vector<std::pair<const char*, const char*>>> ten(
      10, {{"amount", "0.5"}, {"time", "2"}});
  ten[9] = {{"amount", "0.9"}, {"time", "9"}};
  auto deep = skill("passive", ten);
  EXPECT_EQ(GameTexts::getFlavorDescription(deep, 9, "poison", 0, nullptr, true), "*50% for 2s");
  EXPECT_EQ(GameTexts::getFlavorDescription(deep, 8, "poison", 0, nullptr, true), "*50% for 2s");

  // No sentence for the flavour, or an empty one: no text at all.
  EXPECT_EQ(GameTexts::getFlavorDescription(poison, 1, "zap", 0, nullptr), "");
  EXPECT_EQ(GameTexts::getFlavorDescription(poison, 1, "stun", 0, nullptr), "");
  // A missing amount is NaN, which is no amount above 0.
  auto empty = skill("passive", {{{"time", "3"}}});
  EXPECT_EQ(GameTexts::getFlavorDescription(empty, 1, "poison", 0, nullptr), "*poisons");
}

TEST_F(UUFlavorDescriptionTest, AttackFlavourAmounts) {
  auto attack = skill("attack", {{{"poison_amount", "0"}, {"poison_time", "5"}},
                                 {{"poison_amount", "0.6"}, {"poison_time", "5"}}});
  attack->defaultFlavors = std::make_shared<Skill::Flavors>(
      Skill::Flavors{make<CreatureAttackFlavor>(std::string("poison"), 0.1, 2.0, 1.0)});
  auto own = make<CreatureAttackFlavor>(std::string("poison"), 0.4, 7.0, 1.0);
  // A per-level amount of exactly 0 takes the attack flavour's.
  EXPECT_EQ(GameTexts::getFlavorDescription(attack, 1, "poison", 10, own), "*4 over 5s");
  EXPECT_EQ(GameTexts::getFlavorDescription(attack, 1, "poison", 0, own), "*40% for 5s");
  // Without an attack flavour, the skill's default flavour.
  EXPECT_EQ(GameTexts::getFlavorDescription(attack, 1, "poison", 0, nullptr), "*10% for 2s");
  EXPECT_EQ(GameTexts::getFlavorDescription(attack, 2, "poison", 10, own), "*6 over 5s");
  // A level that gives no amount takes the attack flavour's, as its attack in battle does.
  auto bare = skill("attack", {{{"poison_time", "5"}}});
  bare->defaultFlavors = attack->defaultFlavors;
  EXPECT_EQ(GameTexts::getFlavorDescription(bare, 1, "poison", 10, own), "*4 over 5s");
}

// A wound's note tells the damage the bleeding foe takes at each level, as the battle deals
// it (1 + amount times): the first level's own amount, then the flavour's where a level gives
// none; a milder next level shows no gain.
TEST_F(UUFlavorDescriptionTest, ABleedsNoteHasTheLevelsRealFigure) {
  auto& ui = *OmniData::OMNI->LOCALE_DATA->indexData->at("ui");
  ui["$FLAV_DESC_BLEED"] = "takes <PERCENT>% more<EXTRA>";
  ui["$FLAV_DESC_BLEED_SHORT"] = "takes more";
  auto cleave = skill("attack", {{{"bleed_amount", "3"}}, {}, {{"bleed_amount", "2.5"}}});
  auto flavor = make<CreatureAttackFlavor>(std::string("bleed"), 2.0, 3.0, 0.5);
  cleave->defaultFlavors = std::make_shared<Skill::Flavors>(Skill::Flavors{flavor});
  struct Case {
    int32_t level;
    bool next;
    const char* note;
  };
  for (const Case& c : {Case{1, false, "*takes 300% more"}, Case{1, true, "*takes 300% more"},
                        Case{2, false, "*takes 200% more"}, Case{2, true, "*takes 200% more@+50%@ "},
                        Case{3, false, "*takes 250% more"}})
    EXPECT_EQ(GameTexts::getFlavorDescription(cleave, c.level, "bleed", 8, flavor, c.next), c.note)
        << "level " << c.level << (c.next ? " with the next" : "");
}
