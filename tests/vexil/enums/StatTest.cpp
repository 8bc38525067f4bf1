/*
 * Checks how free text becomes a stat name. One table pairs accepted and rejected spellings with
 * the constant they must give, and a second pairs stems that fit several stats with the exact
 * message of the error they raise. Text that matches nothing is no error: it gives UNKNOWN, and so
 * does absent text.
 */
#include <gtest/gtest.h>

#include <string>

#include "vellum/core/Error.h"
#include "vexil/enums/Stat.h"

namespace com::corvanta::vexil::enums {
namespace {

// Turns a raised error into plain text so that a test can compare it. When nothing is raised the
// marker text comes back, so a stem that stops being ambiguous fails as a mismatch.
std::string errorOf(std::optional<std::string_view> text) {
  try {
    Stat::_new(text);
  } catch (const vellum::core::Error& e) {
    return e.message();
  }
  return "(no error)";
}

TEST(Stat, SpellingsAndAliases) {
  struct Case {
    std::optional<std::string_view> text;
    std::string_view stat;
  };
  // Case, spaces and underscores do not count: "a_t_t_a_c_k s_p_e_e_d" and "Attack Speed" both
  // come down to the same letters.
  const Case cases[] = {
      {"Health", Stat::HP},
      {"HIT POINTS", Stat::HP},
      {"hit_points", Stat::HP},
      {" hp ", Stat::HP},
      {"MaNa", Stat::PSI},
      {"mp", Stat::PSI},
      {"attack_speed", Stat::ATTACK_SPEED},
      {"Attack Speed", Stat::ATTACK_SPEED},
      {"a_t_t_a_c_k s_p_e_e_d", Stat::ATTACK_SPEED},
      {"speed", Stat::ATTACK_SPEED},
      {"walk speed", Stat::WALK_SPEED},
      {"speed_walk", Stat::WALK_SPEED},
      {"walk", Stat::WALK_SPEED},
      {"xp", Stat::XP},
      {"xp reward", Stat::XP_REWARD},
      {"gold", Stat::GOLD_REWARD},
      {"ko", Stat::KO_TIME},
      {"final_hit", Stat::FINAL_HIT},
      {"Final Hit", Stat::FINAL_HIT},
      {"defa", Stat::DEFENSE_ABS},
      {"ArmRm", Stat::ARMOR_MULT},
      {"rgn_a", Stat::REGEN_ABS},
      {"minimum range", Stat::MIN_RANGE},
      {"thorns", Stat::THORNS},
      {"unknown", Stat::UNKNOWN},
      // Hyphens and other white space stay, and British spellings are no aliases.
      {"attack-speed", Stat::UNKNOWN},
      {"hp\t", Stat::UNKNOWN},
      {"defence", Stat::UNKNOWN},
      {"armour", Stat::UNKNOWN},
      {"regeneration", Stat::UNKNOWN},
      // Constants that code uses but data never names.
      {"cost", Stat::UNKNOWN},
      {"strong", Stat::UNKNOWN},
      {"weak", Stat::UNKNOWN},
      {"attack_enemy", Stat::UNKNOWN},
      {"", Stat::UNKNOWN},
      {std::nullopt, Stat::UNKNOWN},
  };
  for (const auto& c : cases) {
    // An absent text has nothing to dereference, so it gets a label of its own.
    SCOPED_TRACE(c.text ? std::string(*c.text) : "(absent)");
    EXPECT_EQ(Stat::_new(c.text), c.stat);
  }
}

TEST(Stat, AmbiguousStemsRaiseTheirMessageExactly) {
  const std::string regen = "Ambiguous! Specify \"regen_abs\" or \"regen_mult\" !";
  const std::string armor = "Ambiguous! Specify \"armor_abs\" or \"armor_mult\" !";
  const std::string defense =
      "Ambiguous! Specify \"defense_abs\" or \"defense_mult\" or \"defense_cap\" !";
  // Rows point at the three messages above instead of copying them, so those strings must outlive
  // the table.
  const std::pair<std::string_view, const std::string*> cases[] = {
      {"Regen", &regen},     {"reg", &regen},   {"R_G_N", &regen},
      {"ARMOR", &armor},     {"armr", &armor},  {"arm", &armor},
      {"defense", &defense}, {"def", &defense}, {"De f", &defense},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(std::string(text));
    // The whole message counts, down to the space before the last exclamation mark.
    EXPECT_EQ(errorOf(text), *message);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::enums
