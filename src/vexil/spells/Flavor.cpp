/*
 * Answers questions about flavour names held as plain text: whether a name is in a fixed table of
 * harmful ones, whether it contains a text, and how it reads in upper case. An absent name is
 * turned into the empty one where a text must be returned, but containsStr keeps the two apart.
 */
#include "vexil/spells/Flavor.h"

#include <array>

#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

namespace {

// A flavour missing from this table counts as not harmful, as DISEASE and SLOW do. The array takes
// its size from the list.
constexpr auto HARMFUL = std::to_array<std::string_view>(
    {Flavor::BLEED,          Flavor::EVER_BLEED, Flavor::ARMOR_BREAK,  Flavor::ARMOR_IGNORE,
     Flavor::ARMOR_PIERCE,   Flavor::AUTOKILL,   Flavor::BLINDED,      Flavor::BURN,
     Flavor::CHILL,          Flavor::CONFUSED,   Flavor::CRITICAL,     Flavor::DE_INVINCIBLE,
     Flavor::DEVOUR,         Flavor::FREEZE,     Flavor::INSPIRED_HIT, Flavor::KNOCK_BACK,
     Flavor::LIGHT,          Flavor::POISON,     Flavor::EVER_POISON,  Flavor::REDUCE_HEALTH,
     Flavor::STRIKE_THROUGH, Flavor::MAX_DAMAGE, Flavor::STUN,         Flavor::WOUND,
     Flavor::FB_SAD,         Flavor::FB_BORED,   Flavor::FB_OMG,       Flavor::FB_EXISTENTIAL,
     Flavor::EXALT_STRIKE});

}  // namespace

std::string Flavor::_new(std::optional<std::string_view> text) {
  return std::string(Conventions::orEmpty(text));
}

bool Flavor::containsStr(std::optional<std::string_view> flavor,
                         std::optional<std::string_view> text) {
  if (!flavor) return !text;
  // "burn" is found inside "psi_burn", and an empty text is found at position 0.
  return flavor->find(Conventions::orEmpty(text)) != std::string_view::npos;
}

std::string Flavor::toUpperCase(std::optional<std::string_view> flavor) {
  return Conventions::upper(Conventions::orEmpty(flavor));
}

bool Flavor::isBad(std::optional<std::string_view> flavor) {
  if (!flavor) return false;
  // Whole names are compared here, so "psi_burn" does not match "burn".
  for (auto harmful : HARMFUL)
    if (harmful == *flavor) return true;
  return false;
}

}  // namespace com::corvanta::vexil
