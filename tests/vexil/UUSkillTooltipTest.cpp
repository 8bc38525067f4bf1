/*
 * Checks the full skill texts shown to the player: tooltip title and body, passive descriptions,
 * and the hero's spell paragraph. The fixture overwrites the interface texts with short templates,
 * so the expected strings depend on how GameTexts fills and joins them. Skills are built from
 * string pairs with one list for each level, which lets a test ask for the gain from one level to
 * the next. The hero needs a class flagged isMcguffin in the global class list, and keeper()
 * arranges that after SetUp has made the list.
 */
#include <gtest/gtest.h>

#include "kite/addons/ui/KtUIText.h"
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
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

using namespace com::corvanta::vexil;
using vellum::core::make;
using vellum::core::Ref;

namespace {

class UUSkillTooltipTest : public ::com::corvanta::vexil::testing::LocaleHubFixture {
 protected:
  void SetUp() override {
    // The base sets up the hub and its text table, which the next line reads, so it must come
    // first.
    LocaleHubFixture::SetUp();
    auto& ui = *OmniData::OMNI->LOCALE_DATA->indexData->at("ui");
    // These entries overwrite whatever the fixture loaded under the same keys, so the wording
    // below does not depend on the sample texts.
    for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"$SKILL_DESC_TARGET", "target"},
             {"$SKILL_DESC_HITS", "hits"},
             {"$SKILL_DESC_DMG", "damage"},
             {"$SKILL_DESC_HEAL", "heal"},
             {"$SKILL_DESC_COOLDOWN", "cooldown"},
             {"$FLAV_ARMOR_PIERCE", "armor pierce"},
             {"$MISC_1_FRIEND", "<NUM> friend"},
             {"$MISC_X_HITS_FRIEND", "<NUM> hit"},
             {"$UI_DEFENDER_BOOST_UNLOCK", "Unlocks at boost <LVL>"},
             {"$UI_DEFENDER_CLICK_TO", "Click to boost"},
             {"$SKILL_DESC_TOTAL_BONUS", "+<AMOUNT> <STAT><EXTRA>"},
             {"$SKILL_DESC_ADDS_CHANCE_TO_ALL", "<PERCENT>% chance of <FLAV><EXTRA>"},
             {"$SKILL_DESC_ADDS_TO_ALL", "Always <FLAV>"},
             {"$FLAV_KNOCK_BACK", "knock back"},
             {"$FLAV_DESC_KNOCK_BACK", "Knocks back <AMOUNT>"}})
      ui[k] = v;
    OmniData::OMNI->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>(
        std::vector<Ref<CharacterClass>>{make<CharacterClass>(std::string("knight"))});
    knight = make<Character>();
    knight->_charClass = "knight";
    stats = make<DefenderStats>();
    // With an attack of 5 the multiplier 2.5 gives 12.5. An attack speed of 0 divides the
    // cool-down by 1 and leaves it as written in the skill.
    stats->attack = 5;
    stats->attack_speed = 0;
  }
  void TearDown() override {
    LocaleHubFixture::TearDown();
  }
  // Takes one list of stats for each level; the first is level 1.
  static Ref<Skill> skill(const char* skillClass,
                          std::vector<std::pair<const char*, const char*>> info,
                          std::vector<std::vector<std::pair<const char*, const char*>>> levels) {
    auto s = make<Skill>();
    s->skillClass = skillClass;
    // This number appears in the title "Unlocks at boost 2" while the skill is still locked.
    s->reqBoost = 2;
    s->skillInfo = ArrayStringPair::_new();
    for (const auto& [a, b] : info) ArrayStringPair::push(s->skillInfo, std::string(a), std::string(b));
    s->levelStats = std::make_shared<std::vector<ArrayStringPair>>();
    for (const auto& level : levels) {
      auto pairs = ArrayStringPair::_new();
      for (const auto& [a, b] : level) ArrayStringPair::push(pairs, std::string(a), std::string(b));
      s->levelStats->push_back(pairs);
    }
    return s;
  }

  // The protected hero of a party that holds its class.
  static Ref<Character> keeper() {
    // The class must be in list_classes with its flag set before the hero is described, since the
    // character itself carries no more than the class id.
    auto heroClass = make<CharacterClass>(std::string("mcguffin"));
    heroClass->isMcguffin = true;
    // The list is the one made in SetUp, so this adds to it and the knight's class stays
    // available.
    OmniData::OMNI->list_classes->push_back(heroClass);
    OmniData::OMNI->party_data = make<PartyData>();
    auto hero = make<Character>();
    hero->_charClass = "mcguffin";
    return hero;
  }

  Ref<Character> knight;
  Ref<DefenderStats> stats;
};

}  // namespace

TEST_F(UUSkillTooltipTest, AttackTooltipLines) {
  // The level has an armor pierce rate, but the skill has no such flavour yet, so the first
  // tooltip shows no line for it.
  auto heal = skill("attack", {{"heal", "minor"}, {"single_target", "true"}},
                    {{{"num_attacks", "1"}, {"attack_mult", "2.5"}, {"cooldown", "1.23456"},
                      {"armor_pierce_rate", "0.25"}, {"knock_back_amount", "0"}}});
  // The fourth argument says whether the skill is boosted: false gives the unlock title, true ends
  // the body with the click hint.
  auto tip = GameTexts::getSkillTooltipStrings(knight, heal, 1, false, std::nullopt, stats);
  EXPECT_EQ(tip->a, "Unlocks at boost 2");
  // Heal 12.5 shows as 13, the cool-down with two decimals; "special" makes no line.
  EXPECT_EQ(tip->b, "Target: 1 friend\nHits: 1 hit\nHeal: 13\nCooldown: 1.23\n");

  // The level's armor pierce rate of 0.25 replaces the flavour's 0.1. Knock back has no rate at
  // the level, so its own 0.5 shows as 50%.
  heal->defaultFlavors = std::make_shared<Skill::Flavors>(
      Skill::Flavors{make<CreatureAttackFlavor>(std::string("armor_pierce"), 1.0, 0.0, 0.1),
                     make<CreatureAttackFlavor>(std::string("knock_back"), 2.0, 0.0, 0.5)});
  // Flavour sentences follow the lines; armor pierce has no amount
  // of its own at the level (NaN), so no sentence; knock back's 0 takes the flavour's 2.
  auto boosted = GameTexts::getSkillTooltipStrings(knight, heal, 1, true, std::nullopt, stats);
  EXPECT_EQ(boosted->b,
            "Target: 1 friend\nHits: 1 hit\nHeal: 13\n*Armor Pierce: 25%\n*Knock Back: 50%\n"
            "Cooldown: 1.23\n\n*Knocks back 2\n\nClick to boost");
}

TEST_F(UUSkillTooltipTest, PassiveDescriptions) {
  // The flavour is written with a space, while the text key has an underscore, so the name has to
  // be converted before the lookup.
  auto flavour = skill("passive", {{"type", "flavor"}, {"flav", "knock back"}, {"attack", "all"}},
                       {{{"rate", "0.25"}}, {{"rate", "0.3"}}, {{"rate", "1"}}});
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, flavour, 1)->str,
            "25% chance of KNOCK BACK");
  // The last two flags add the gain to the next level between at signs: 0.3 - 0.25 gives +5%.
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, flavour, 1, nullptr, true, true)->str,
            "25% chance of KNOCK BACK @+5%@");
  // At 100 % there is no chance and no gain.
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, flavour, 3, nullptr, true, true)->str,
            "Always KNOCK BACK");
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, flavour, 1)->num, 0);

  auto dodge = skill("passive", {{"type", "stat_boost"}, {"stat", "dodge"}},
                     {{{"amount", "0.05"}}, {{"amount", "0.08"}}});
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, dodge, 1)->str, "+5% EVADE");
  // With the gain shown, the percent sign moves from the amount to the gain, 8 - 5 = 3.
  EXPECT_EQ(GameTexts::getSkillDescription(knight, stats, dodge, 1, nullptr, true, true)->str,
            "+5 EVADE @+3%@");
  // A passive uses its description as the title, so no unlock text appears even though it is not
  // boosted.
  auto tip = GameTexts::getSkillTooltipStrings(knight, dodge, 1, false, std::nullopt, stats);
  EXPECT_EQ(tip->a, "+5% EVADE");

  // Spaces become underscores, and a text without any comes back unchanged.
  EXPECT_EQ(UU::clearCrap("knock back"), "knock_back");
  EXPECT_EQ(UU::clearCrap("plain"), "plain");
}

TEST_F(UUSkillTooltipTest, SpellParagraphIsPaddedByItsLaidOutLines) {
  (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))["$SKILL_DESC_PSI_COST"] = "Psi cost";
  // The class has to be registered first, or the character would not count as the hero and the
  // spell would read as a passive.
  auto hero = keeper();
  auto spell = skill("passive", {{"spell", "no_such_spell"}}, {{{"cost", "20"}, {"cooldown", "8"}}});
  auto field = make<kite::addons::ui::KtUIText>(0, 0, 200);
  // No spell text: one laid-out line, so the paragraph is padded.
  EXPECT_EQ(GameTexts::getSkillDescription(hero, stats, spell, 1, field)->str,
            "\n\nPsi cost   = 20\nCooldown = 8 sec.");
}

// The hero's trait names no spell: it reads as the same trait of any hero would, not as a
// spell without cost or cool-down ("= NaN").
TEST_F(UUSkillTooltipTest, TheHerosTraitReadsAsAPassiveNotAsASpell) {
  auto hero = keeper();
  auto calm = skill("passive", {{"type", "stat_boost"}, {"stat", "psi"}}, {{{"amount", "5"}}});
  auto field = make<kite::addons::ui::KtUIText>(0, 0, 200);
  // The field is passed as for a spell, to show that the missing "spell" entry decides the form,
  // not the character or the field.
  const std::string shown =
      GameTexts::getSkillDescription(hero, stats, calm, 1, field)->str.value_or("");
  // Compared with the knight's text instead of a literal, so the stat's display name does not
  // matter here.
  EXPECT_EQ(shown, GameTexts::getSkillDescription(knight, stats, calm, 1)->str.value_or(""));
  EXPECT_EQ(shown.find("NaN"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("+5 "), 0u) << shown;
  // The tooltip takes its title from the same description, so it has to agree as well.
  auto tip = GameTexts::getSkillTooltipStrings(hero, calm, 1, false, std::nullopt, stats);
  EXPECT_EQ(tip->a.value_or(""), shown);
}
