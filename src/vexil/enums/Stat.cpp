/*
 * Turns the many ways a stat may be written into the one text that names it. The input is first
 * normalised, then looked up among the accepted spellings, and only then among the stems too vague
 * to resolve, which raise an error instead of falling back to UNKNOWN. Both tables hold normalised
 * texts, so an entry containing a capital, "_" or a blank could never match.
 */
#include "vexil/enums/Stat.h"

#include <array>

#include "vellum/core/Error.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::enums {

namespace {

using Spelling = Conventions::Spelling<std::string_view>;

// Normalised spellings: lower case, no "_" and no blanks.
constexpr auto SPELLINGS = std::to_array<Spelling>({
    {"hp", Stat::HP},
    {"health", Stat::HP},
    {"hitpoints", Stat::HP},
    {"xp", Stat::XP},
    {"exp", Stat::XP},
    {"experience", Stat::XP},
    {"psi", Stat::PSI},
    {"psyche", Stat::PSI},
    {"mana", Stat::PSI},
    {"mp", Stat::PSI},
    {"magic", Stat::PSI},
    {"attack", Stat::ATTACK},
    {"atk", Stat::ATTACK},
    {"range", Stat::RANGE},
    {"rng", Stat::RANGE},
    {"attackspeed", Stat::ATTACK_SPEED},
    {"speed", Stat::ATTACK_SPEED},
    {"spd", Stat::ATTACK_SPEED},
    {"atkspd", Stat::ATTACK_SPEED},
    {"defenseabs", Stat::DEFENSE_ABS},
    {"defabs", Stat::DEFENSE_ABS},
    {"defa", Stat::DEFENSE_ABS},
    {"defensemult", Stat::DEFENSE_MULT},
    {"defmult", Stat::DEFENSE_MULT},
    {"defm", Stat::DEFENSE_MULT},
    {"defensecap", Stat::DEFENSE_CAP},
    {"defcap", Stat::DEFENSE_CAP},
    {"defc", Stat::DEFENSE_CAP},
    {"armorabs", Stat::ARMOR_ABS},
    {"armrabs", Stat::ARMOR_ABS},
    {"armra", Stat::ARMOR_ABS},
    {"arma", Stat::ARMOR_ABS},
    {"armormult", Stat::ARMOR_MULT},
    {"armrmult", Stat::ARMOR_MULT},
    {"armrm", Stat::ARMOR_MULT},
    {"armm", Stat::ARMOR_MULT},
    {"dodge", Stat::DODGE},
    {"evade", Stat::DODGE},
    {"eva", Stat::DODGE},
    {"regenabs", Stat::REGEN_ABS},
    {"regabs", Stat::REGEN_ABS},
    {"rgnabs", Stat::REGEN_ABS},
    {"rega", Stat::REGEN_ABS},
    {"rgna", Stat::REGEN_ABS},
    {"regenmult", Stat::REGEN_MULT},
    {"regmult", Stat::REGEN_MULT},
    {"rgnmult", Stat::REGEN_MULT},
    {"regm", Stat::REGEN_MULT},
    {"rgnm", Stat::REGEN_MULT},
    {"minrange", Stat::MIN_RANGE},
    {"minimumrange", Stat::MIN_RANGE},
    {"mrange", Stat::MIN_RANGE},
    {"kotime", Stat::KO_TIME},
    {"ko", Stat::KO_TIME},
    {"walkspeed", Stat::WALK_SPEED},
    {"walkspd", Stat::WALK_SPEED},
    {"walk", Stat::WALK_SPEED},
    {"speedwalk", Stat::WALK_SPEED},
    {"spdwalk", Stat::WALK_SPEED},
    {"psireward", Stat::PSI_REWARD},
    {"goldreward", Stat::GOLD_REWARD},
    {"gold", Stat::GOLD_REWARD},
    {"xpreward", Stat::XP_REWARD},
    {"unknown", Stat::UNKNOWN},
    {"thorns", Stat::THORNS},
    {"spell", Stat::SPELL},
    {"phasing", Stat::PHASING},
    {"barrier", Stat::BARRIER},
    {"spawn", Stat::SPAWN},
    {"finalhit", Stat::FINAL_HIT},
    // ATTACK_ENEMY, STRONG, WEAK and COST are left out: code uses them, data never names them.
});

// A normalised stem that fits several stats, with the error text that lists the choices. The stem
// must equal the whole input: "regen" is refused, while "regenabs" is an ordinary spelling.
struct Ambiguous {
  std::string_view stem;
  const char* message;
};
constexpr const char* REGEN = "Ambiguous! Specify \"regen_abs\" or \"regen_mult\" !";
constexpr const char* ARMOR = "Ambiguous! Specify \"armor_abs\" or \"armor_mult\" !";
constexpr const char* DEFENSE =
    "Ambiguous! Specify \"defense_abs\" or \"defense_mult\" or \"defense_cap\" !";
constexpr auto AMBIGUOUS = std::to_array<Ambiguous>({{"regen", REGEN},
                                                     {"reg", REGEN},
                                                     {"rgn", REGEN},
                                                     {"armor", ARMOR},
                                                     {"armr", ARMOR},
                                                     {"arm", ARMOR},
                                                     {"defense", DEFENSE},
                                                     {"def", DEFENSE}});

}  // namespace

// For example, "Attack Speed" and "attack_speed" both normalise to "attackspeed" and give
// "attack_speed", while "Def_" becomes "def" and throws.
std::string Stat::_new(std::optional<std::string_view> text) {
  std::string normal;
  // Only "_" and the space character are dropped. A hyphen or tab stays, so "attack-speed" matches
  // nothing and ends as UNKNOWN.
  for (char c : Conventions::lower(Conventions::orEmpty(text)))
    if (c != '_' && c != ' ') normal += c;
  // Spellings are tried first, so a stem that was also given a row here would resolve quietly and
  // its error would never be raised. At present no stem appears in both tables.
  for (const auto& s : SPELLINGS)
    if (s.text == normal) return std::string(s.value);
  for (const auto& a : AMBIGUOUS)
    if (a.stem == normal) throw vellum::core::Error(a.message);
  // Reached by unrecognised text, including one made only of blanks and underscores, which
  // normalises to nothing. The "unknown" row gives the same result, so the two cases look alike to
  // the caller.
  return std::string(UNKNOWN);
}

}  // namespace com::corvanta::vexil::enums
