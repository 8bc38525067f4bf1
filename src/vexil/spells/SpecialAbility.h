#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/util/DynamicHelper.h"

namespace com::corvanta::vexil {

class Character;
class Spell;

// One special ability of an item, read from one object of its special's "values". The "value"
// key picks the class; "psi_tax", "difficulty" and "no_description" are common to all.
// Abilities are plain data once read.
class SpecialAbility : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Json = DynamicHelper::Json;

  void init();

  int32_t type = -1;  // a SpecialAbilityType code
  double psiTax = 0;
  // The battle difficulty the ability counts in; "unknown" means every one.
  std::optional<std::string> difficulty;
  bool noDescription = false;

  void destroy() override {}

  // The ability of the class the object's "value" names, with the common keys read; null when
  // the value names no class (it is dropped without a message).
  static vellum::core::Ref<SpecialAbility> fromJSON(const Json& object);

  // The value forms every ability reads its keys in. A key holding a single value is taken as
  // its text; an absent key as `def`.
  static std::optional<std::string> text(const Json& object, std::string_view key,
                                         std::string_view def);
  // The text as a number; NaN when it does not begin with one.
  static double number(const Json& object, std::string_view key, std::string_view def);
  // True for "true" (any case) or "1".
  static bool boolean(const Json& object, std::string_view key, std::string_view def);
  // A leading sign says how the amount combines with a base value: "+5" adds 5, "x1.5"
  // multiplies, "=3" and a bare "3" set. The amount is NaN when the rest is no number.
  struct SignedAmount {
    int32_t op = 0;  // an Operator code
    double amount = 0;
  };
  static SignedAmount signedAmount(const std::optional<std::string>& text);
  static SignedAmount signedAmount(const Json& object, std::string_view key, std::string_view def);

  // The party's version of a linked spell for the character (level -1: the character's own).
  // Null when there is no party or it knows no such spell; that is logged once per ability,
  // naming the ability and the spell, and the ability then does nothing.
  vellum::core::Ref<Spell> findLinkedSpell(const std::string& id,
                                           const vellum::core::Ref<Character>& character,
                                           int32_t level = -1);

  // The party's lookup behind findLinkedSpell (party/PartyData fills it): null without a
  // party or a spell of that id.
  using SpellLookup = vellum::core::Ref<Spell> (*)(const std::string& id,
                                                   const vellum::core::Ref<Character>& character,
                                                   int32_t level);
  static SpellLookup LINKED_SPELL;

 private:
  bool _unknownSpellLogged = false;
};

}  // namespace com::corvanta::vexil
