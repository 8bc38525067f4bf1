/*
 * Checks the text-valued types behind spell effects and the FlavorInteraction record that joins a
 * flavour, an effect and an amount. They treat unfamiliar text differently: Flavor keeps it as it
 * is, Interaction folds case and synonyms and falls back to NONE, and StatusEffectArchetype wants
 * the exact spelling and falls back to GENERIC. The record passes its effect through the
 * Interaction spellings but stores its flavour unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/spells/Flavor.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/enums/Interaction.h"
#include "vexil/enums/StatusEffectArchetype.h"

namespace com::corvanta::vexil {
namespace {

using enums::Interaction;
using enums::StatusEffectArchetype;

TEST(Flavor, KeepsItsTextExactly) {
  EXPECT_EQ(Flavor::fromString("burn"), Flavor::BURN);
  // fromString does not validate: unlisted text comes back as written and simply compares unequal
  // to the constants.
  EXPECT_EQ(Flavor::fromString("Burn"), "Burn");
  EXPECT_NE(Flavor::fromString("Burn"), Flavor::BURN);
  EXPECT_FALSE(Flavor::isBad("Burn")) << "a capitalised flavour is a different, harmless one";
  EXPECT_EQ(Flavor::_new(std::nullopt), Flavor::NONE);
  EXPECT_EQ(Flavor::NONE, "");
  // The separators are part of the values: a hyphen here, underscores in the next two. Text is
  // compared exactly, so changing one would stop existing data from matching.
  EXPECT_EQ(Flavor::PHYSICAL_RANGED, "physical-ranged");
  EXPECT_EQ(Flavor::AUTOKILL, "auto_kill");
  EXPECT_EQ(Flavor::CHECK_DARK, "check_dark");
}

TEST(Flavor, HarmfulFlavours) {
  // Harm is decided by the exact text and not by likeness: auto_kill is harmful while autokill
  // below is not, and ever_poison is while ever_toxic is not.
  const std::string_view bad[] = {
      "bleed",          "ever_bleed",    "armor_break",    "armor_ignore", "armor_pierce",
      "auto_kill",      "blinded",       "burn",           "chill",        "confused",
      "critical",       "de_invincible", "devour",         "freeze",       "inspired_hit",
      "knock_back",     "light",         "poison",         "ever_poison",  "reduce_health",
      "strike_through", "max_damage",    "stun",           "wound",        "fb_sad",
      "fb_bored",       "fb_omg",        "fb_existential", "exalt_strike"};
  for (auto f : bad) EXPECT_TRUE(Flavor::isBad(f)) << f;
  const std::optional<std::string_view> harmless[] = {
      "disease",  "psi_burn", "single_stun", "slow",  "toxic",    "ever_toxic", "dark",
      "fb_happy", "fb_lol",   "physical",    "magic", "autokill", "",           std::nullopt};
  for (auto f : harmless) EXPECT_FALSE(Flavor::isBad(f)) << f.value_or("(absent)");
}

TEST(Flavor, ContainsStrTellsAbsentFromEmpty) {
  struct Case {
    std::optional<std::string_view> flavor, text;
    bool contains;
  };
  // An absent text counts as contained in any flavour, even an absent one. An absent flavour
  // contains no text that is present, not even an empty one. Otherwise this is a case-sensitive
  // substring search, so "Ranged" is not found in "physical-ranged".
  const Case cases[] = {
      {"physical-ranged", "ranged", true},
      {"area", "area", true},
      {"", "area", false},
      {"burn", "", true},
      {"", "", true},
      {"burn", std::nullopt, true},
      {"", std::nullopt, true},
      {"physical-ranged", "Ranged", false},
      {std::nullopt, std::nullopt, true},
      {std::nullopt, "", false},
      {std::nullopt, "area", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.flavor.value_or("(absent)")) + " / " +
                 std::string(c.text.value_or("(absent)")));
    EXPECT_EQ(Flavor::containsStr(c.flavor, c.text), c.contains);
  }
}

TEST(Flavor, UpperCaseKeepsPunctuation) {
  EXPECT_EQ(Flavor::toUpperCase("ever_poison"), "EVER_POISON");
  EXPECT_EQ(Flavor::toUpperCase(Flavor::PHYSICAL_RANGED), "PHYSICAL-RANGED");
  // The result comes from the constant's text, auto_kill, and not from its name, so the underscore
  // appears.
  EXPECT_EQ(Flavor::toUpperCase(Flavor::AUTOKILL), "AUTO_KILL");
  EXPECT_EQ(Flavor::toUpperCase(std::nullopt), "");
}

TEST(Interaction, Spellings) {
  struct Case {
    std::optional<std::string_view> text;
    std::string_view interaction;
  };
  // Case is ignored and synonyms share one value: DMG_Mult reads as DAMAGE_MULT, Evade as DODGE,
  // saved as SAVE. Spaces are not trimmed, so " dodge" is unknown and becomes NONE.
  const Case cases[] = {
      {"damage_mult", Interaction::DAMAGE_MULT},
      {"DMG_Mult", Interaction::DAMAGE_MULT},
      {"Evade", Interaction::DODGE},
      {"dodge", Interaction::DODGE},
      {"saved", Interaction::SAVE},
      {"SAVE", Interaction::SAVE},
      {"none", Interaction::NONE},
      {"", Interaction::NONE},
      {std::nullopt, Interaction::NONE},
      {" dodge", Interaction::NONE},
      {"unknown", Interaction::NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? std::string(*c.text) : "(absent)");
    EXPECT_EQ(Interaction::fromString(c.text), c.interaction);
  }
}

TEST(StatusEffectArchetype, MatchesAsWritten) {
  EXPECT_EQ(StatusEffectArchetype::fromString("chill"), StatusEffectArchetype::CHILL);
  EXPECT_EQ(StatusEffectArchetype::fromString("damage"), StatusEffectArchetype::DAMAGE);
  // Case is not folded here, unlike Interaction: "FREEZE" ends as GENERIC, as absent text does.
  for (std::optional<std::string_view> t :
       {std::optional<std::string_view>("generic"), std::optional<std::string_view>("FREEZE"),
        std::optional<std::string_view>(""), std::optional<std::string_view>()})
    EXPECT_EQ(StatusEffectArchetype::fromString(t), StatusEffectArchetype::GENERIC);
}

TEST(FlavorInteraction, RecordsFoldTheirEffectAndCopyApart) {
  FlavorInteraction burn("burn", "evade", 0.25);
  EXPECT_EQ(burn.flavor, "burn");
  // The constructor folds the effect, so "evade" is stored as DODGE; later code can compare with
  // the constants alone.
  EXPECT_EQ(burn.effect, Interaction::DODGE);
  EXPECT_EQ(burn.amount, 0.25);
  FlavorInteraction copy = burn.clone();
  copy.amount = 2;
  EXPECT_EQ(burn.amount, 0.25);
  EXPECT_EQ(copy.effect, Interaction::DODGE);

  // Flavor::_new turns an absent flavour into NONE, but the record keeps it absent, so readers of
  // the field must allow for both.
  FlavorInteraction absent(std::nullopt, "whatever", 1);
  EXPECT_FALSE(absent.flavor.has_value()) << "an absent flavour stays absent";
  EXPECT_EQ(absent.effect, Interaction::NONE);

  std::vector<FlavorInteraction> list{burn, absent, FlavorInteraction("Burn", "DMG_MULT", 1.5)};
  auto copies = FlavorInteraction::copyArray(list);
  ASSERT_EQ(copies.size(), 3u);
  // The copies must be records of their own: 9 written into the first copy leaves list[0] at 0.25.
  // Order is kept too, so index 2 is still "Burn".
  copies[0].amount = 9;
  EXPECT_EQ(list[0].amount, 0.25);
  EXPECT_EQ(copies[2].flavor, "Burn");
  EXPECT_EQ(copies[2].effect, Interaction::DAMAGE_MULT);
  EXPECT_TRUE(FlavorInteraction::copyArray({}).empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
