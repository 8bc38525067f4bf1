/*
 * Checks the short skill description, a sorted list of label and value pairs, and the comparison
 * that orders it. The fixture fills in the texts, two classes and a defender with round numbers,
 * so each expected value can be worked out by hand. Tests build a Skill from string pairs, pass it
 * with a character and stats to GameTexts, and flatten the result for comparison. An ordinary
 * character's attack skill gives combat entries, while the class marked isMcguffin gets spell
 * entries instead.
 */
#include <gtest/gtest.h>

#include "loom/Assets.h"
#include "vexil/LocaleHubFixture.h"
#include "vexil/app/Main.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/ArrayStringPair.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/StructStringStringPair.h"

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

namespace {

class UUSkillSummaryTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because the next line reaches the text table through the hub it
    // sets up.
    LocaleHubFixture::SetUp();
    auto& ui = *OmniData::OMNI->LOCALE_DATA->indexData->at("ui");
    // The placeholders in angle brackets must stay as written: the code under test replaces them
    // with numbers and nouns.
    ui["$MISC_1_FRIEND"] = "<NUM> friend";
    ui["$MISC_X_HITS_FRIEND"] = "<NUM> hit";
    ui["$MISC_UP_TO_X_FOES"] = "up to <NUM> <FOE>";
    ui["$MISC_FOE_PLURAL"] = "foes";
    ui["$MISC_FOE_SINGULAR"] = "foe";
    ui["$MISC_X_HITS_TOTAL"] = "<NUM> hits in all";
    ui["$SKILL_DESC_PSI_COST"] = "Psi cost";
    OmniData::OMNI->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>();
    // The two classes differ in the isMcguffin flag, which is what separates the last two tests.
    for (auto [id, hero] : {std::pair{"knight", false}, {"mcguffin", true}}) {
      auto cls = make<CharacterClass>(std::string(id));
      cls->isMcguffin = hero;
      OmniData::OMNI->list_classes->push_back(cls);
    }
    knight = make<Character>();
    knight->_charClass = "knight";
    stats = make<DefenderStats>();
    // An attack of 10 makes the damage ten times the skill's multiplier, so 1.5 reads as 15 and
    // 2.25 as 22.5.
    stats->attack = 10;
    stats->attack_speed = 1;
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  // Builds a skill with a single level. The stats sit at index 0 of levelStats, which is level 1
  // to the callers.
  static Ref<Skill> skill(const char* skillClass,
                          std::vector<std::pair<const char*, const char*>> info,
                          std::vector<std::pair<const char*, const char*>> level1) {
    auto s = make<Skill>();
    s->skillClass = skillClass;
    s->skillInfo = ArrayStringPair::_new();
    for (const auto& [a, b] : info) ArrayStringPair::push(s->skillInfo, std::string(a), std::string(b));
    s->levelStats = std::make_shared<std::vector<ArrayStringPair>>();
    auto pairs = ArrayStringPair::_new();
    for (const auto& [a, b] : level1) ArrayStringPair::push(pairs, std::string(a), std::string(b));
    s->levelStats->push_back(pairs);
    return s;
  }
  // Turns the pairs into plain strings that compare by value; an unset string becomes an empty
  // one.
  static std::vector<std::pair<std::string, std::string>> flat(
      const std::vector<Ref<StructStringStringPair>>& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : list) out.emplace_back(p->a.value_or(""), p->b.value_or(""));
    return out;
  }

  Ref<Character> knight;
  Ref<DefenderStats> stats;
};

using Flat = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST(UUSkillSortTest, CategoriesInOrder) {
  // The second string is the same for each pair, so the comparison can depend on the label alone.
  auto p = [](const char* a) { return make<StructStringStringPair>(std::string(a), std::string()); };
  struct Case {
    const char* a;
    const char* b;
    int32_t expected;
  };
  // Labels are ranked by category, not alphabetically. Special comes before target, damage before
  // flavours, and healing before the cool-down. Labels of one category compare as 0, as "HP" and
  // "hp" do, or two labels starting with "flavor_".
  const Case cases[] = {{"special", "target", -1}, {"DMG", "flavor_burn", -1},
                        {"cooldown", "HP", 1},     {"splash", "target", 1},
                        {"splash", "raw_splash_num", 0}, {"HP", "hp", 0},
                        {"flavor_a", "flavor_b", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GameTexts::sortSkillDesc(p(c.a), p(c.b)), c.expected) << c.a;
}

TEST_F(UUSkillSummaryTest, AttackEntriesSorted) {
  // The "heal" entry makes the amount appear as HP instead of DMG, and "single_target" gives the
  // friend wording.
  auto heal = skill("attack",
                    {{"heal", "minor"}, {"counter", "true"}, {"single_target", "true"}},
                    {{"num_attacks", "1"}, {"attack_mult", "1.5"}, {"cooldown", "2"},
                     {"burn_rate", "0.5"}});
  // The fourth argument is the flavour's rate. Poison has no rate at the level, so its own 0.25
  // shows as 25; burn's level rate of 0.5 wins over its 0.1 and shows as 50.
  heal->defaultFlavors = std::make_shared<Skill::Flavors>(
      Skill::Flavors{make<CreatureAttackFlavor>(std::string("poison"), 1.0, 1.0, 0.25),
                     make<CreatureAttackFlavor>(std::string("burn"), 1.0, 1.0, 0.1),
                     make<CreatureAttackFlavor>(std::string("troll"), 1.0, 1.0, 0.1)});
  // Troll has a rate like the others but is listed as hidden, so it must not appear below.
  OmniData::OMNI->list_ui_hidden_flavors =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"troll"});
  // Level 0 reads as level 1; cool-down 2 / (attack speed 1 + 1).
  EXPECT_EQ(flat(GameTexts::getSkillDescShort(knight, stats, heal, 0)),
            (Flat{{"special", "heal"},
                  {"special", "counter"},
                  {"target", "1 friend"},
                  {"raw_hits", "1"},
                  {"# hits", "1 hit"},
                  {"HP", "15"},
                  {"flavor_poison", "25"},
                  {"flavor_burn", "50"},
                  {"cooldown", "1"}}));

  // Neither single-target, splash nor hit-all: up to n foes, hits in all; a splash projectile
  // that is not single-target has no splash entries.
  auto volley = skill("attack", {{"type", "splash_projectile"}},
                      {{"num_attacks", "3"}, {"attack_mult", "2.25"}, {"cooldown", "3"},
                       {"splash_mult", "0.5"}, {"radius", "2"}});
  // The cool-down of 3 is divided by 1 + 0.5, which gives the 2 expected below.
  stats->attack_speed = 0.5;
  EXPECT_EQ(flat(GameTexts::getSkillDescShort(knight, stats, volley, 1)),
            (Flat{{"target", "up to 3 foes"},
                  {"raw_hits", "3"},
                  {"# hits", "3 hits in all"},
                  {"DMG", "22.5"},
                  {"cooldown", "2"}}));

  // A passive skill of an ordinary character has no short entries at all; the next test shows that
  // the hero's passive does.
  EXPECT_TRUE(GameTexts::getSkillDescShort(knight, stats, skill("passive", {}, {}), 1).empty());
}

TEST_F(UUSkillSummaryTest, TheHerosSpellsInTheirFixedOrder) {
  auto hero = make<Character>();
  hero->_charClass = "mcguffin";
  OmniData::OMNI->party_data = make<PartyData>();
  auto spell = skill("passive", {{"spell", "no_such_spell"}},
                     {{"x", "3"}, {"y", "1.5"}, {"z", "0"}, {"cost", "20"}, {"cooldown", "8"}});
  // Cost and cool-down come first although the level lists them last. Then follow x, y and z, with
  // a zero kept, and the effect text, which is empty because no spell has that name.
  EXPECT_EQ(flat(GameTexts::getSkillDescShort(hero, stats, spell, 1)), (Flat{{"Psi cost", "20"},
                                                                             {"cooldown", "8"},
                                                                             {"x", "3"},
                                                                             {"y", "1.5"},
                                                                             {"z", "0"},
                                                                             {"effect", ""}}));
}
