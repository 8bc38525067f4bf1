/*
 * Turns one JSON object into the matching kind of special ability and supplies the value readers
 * its subclasses share. fromJSON picks a subclass reader by the "value" text, lets it build the
 * ability, then fills in the keys common to all. The number, boolean and signed amount readers all
 * fetch their key through text, so defaults work alike. findLinkedSpell reaches the party only
 * through the LINKED_SPELL function pointer, which has to be filled before any linked spell can be
 * found.
 */
#include "vexil/spells/SpecialAbility.h"

#include "vellum/core/Num.h"
#include "vellum/core/Trace.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/spells/SpecialAddFlavor.h"
#include "vexil/spells/SpecialAllFlavor.h"
#include "vexil/spells/SpecialAugmentFlavor.h"
#include "vexil/spells/SpecialAugmentSpell.h"
#include "vexil/spells/SpecialPlaceInteractive.h"
#include "vexil/spells/SpecialRandomFlavor.h"
#include "vexil/spells/SpecialReplaceSpell.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/spells/SpecialStrong.h"
#include "vexil/spells/SpecialThorns.h"
#include "vexil/spells/SpecialTriggerHit.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;
using enums::SpecialAbilityType;

// A subclass init calls this first and sets its own type afterwards; the other way round, the type
// would end up as UNKNOWN.
void SpecialAbility::init() {
  type = SpecialAbilityType::UNKNOWN;
  psiTax = 0;
  difficulty.reset();
  noDescription = false;
}

// A new kind of ability needs its own case here, or its objects are dropped as null.
Ref<SpecialAbility> SpecialAbility::fromJSON(const Json& object) {
  // Lower-casing makes the match ignore case, so "STAT" and "stat" pick the same class. An absent
  // key reads as "unknown".
  const auto value = text(object, "value", "unknown");
  const int32_t code = SpecialAbilityType::fromString(
      value ? std::optional<std::string>(Conventions::lower(*value)) : std::nullopt);
  Ref<SpecialAbility> ability;
  switch (code) {
    case SpecialAbilityType::STRONG: ability = SpecialStrong::fromJSON(object); break;
    case SpecialAbilityType::THORNS: ability = SpecialThorns::fromJSON(object); break;
    case SpecialAbilityType::STAT: ability = SpecialStat::fromJSON(object); break;
    case SpecialAbilityType::AUGMENT_FLAVOR: ability = SpecialAugmentFlavor::fromJSON(object); break;
    case SpecialAbilityType::ADD_FLAVOR: ability = SpecialAddFlavor::fromJSON(object); break;
    case SpecialAbilityType::AUGMENT_SPELL: ability = SpecialAugmentSpell::fromJSON(object); break;
    case SpecialAbilityType::REPLACE_SPELL: ability = SpecialReplaceSpell::fromJSON(object); break;
    case SpecialAbilityType::TRIGGER_HIT: ability = SpecialTriggerHit::fromJSON(object); break;
    case SpecialAbilityType::ALL_FLAVOR: ability = SpecialAllFlavor::fromJSON(object); break;
    case SpecialAbilityType::RANDOM_FLAVOR: ability = SpecialRandomFlavor::fromJSON(object); break;
    case SpecialAbilityType::RULE: ability = SpecialRule::fromJSON(object); break;
    case SpecialAbilityType::PLACE_INTERACTIVE:
      ability = SpecialPlaceInteractive::fromJSON(object);
      break;
    default: return nullptr;
  }
  // The common keys are read here once, after the switch, so the subclass readers need not handle
  // them. The default case has already returned, so it never gets this far.
  ability->psiTax = number(object, "psi_tax", "0.0");
  ability->difficulty = text(object, "difficulty", "unknown");
  ability->noDescription = boolean(object, "no_description", "false");
  return ability;
}

std::optional<std::string> SpecialAbility::text(const Json& object, std::string_view key,
                                                std::string_view def) {
  return DynamicHelper::jsonVar(object, key, def);
}

// The default is text because it takes the same parse as a value from the data: an absent
// "psi_tax" is parsed from "0.0".
double SpecialAbility::number(const Json& object, std::string_view key, std::string_view def) {
  return DynamicHelper::toFloat(text(object, key, def));
}

bool SpecialAbility::boolean(const Json& object, std::string_view key, std::string_view def) {
  return DynamicHelper::toBool(text(object, key, def));
}

// The operator is split off first and only the rest is parsed: "x1.5" becomes the multiply code
// and 1.5. If no text is left, an empty one is parsed.
SpecialAbility::SignedAmount SpecialAbility::signedAmount(const std::optional<std::string>& t) {
  const auto split = enums::Operator::getAndStrip(t);
  return {split.op, vellum::core::Num::parseFloat(split.string.value_or(""))};
}

SpecialAbility::SignedAmount SpecialAbility::signedAmount(const Json& object, std::string_view key,
                                                          std::string_view def) {
  return signedAmount(text(object, key, def));
}

// constinit sets the null before any dynamic initialiser runs, so a lookup stored during start-up
// is not overwritten later.
constinit SpecialAbility::SpellLookup SpecialAbility::LINKED_SPELL = nullptr;

// Callers must be ready for null on every call. The logged flag belongs to this object and init
// does not reset it, so a later miss is silent even for a different id.
Ref<Spell> SpecialAbility::findLinkedSpell(const std::string& id, const Ref<Character>& character,
                                           int32_t level) {
  Ref<Spell> spell;
  if (LINKED_SPELL) spell = LINKED_SPELL(id, character, level);
  if (!spell && !_unknownSpellLogged) {
    _unknownSpellLogged = true;
    vellum::core::Trace::trace(SpecialAbilityType::toString(type).value_or("special") +
                               " special: the party knows no spell \"" + id +
                               "\"; the special does nothing");
  }
  return spell;
}

}  // namespace com::corvanta::vexil
