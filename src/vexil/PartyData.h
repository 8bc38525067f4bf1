#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class Inventory;
class InventoryEntry;
class Spell;

// The player's party: its roster, equipment, inventory and gold. Filled in by the party model;
// the data classes that reach it early see only the members they call.
class PartyData : public vellum::core::Object {
  VELLUM_CLASS(PartyData)
 public:
  // Class lookup: the first class of the hub's list with exactly that id, or none. It reads
  // the game's classes, not the party's, so it needs no loaded party.
  static vellum::core::Ref<CharacterClass> getCharacterClass(const std::string& id);
  // Gold, owned items, the protected hero; equipItemEntry leaves entries alone until the roster.
  int32_t gold = 0;
  vellum::core::Ref<Inventory> _inventory;
  vellum::core::Ref<Character> _mcguffin;
  virtual void equipItemEntry(const vellum::core::Ref<InventoryEntry>& entry);
  // Spell lookup for the item specials: a copy of the first base spell with that id, at the
  // given level (-1: its own), or null when no base spell has the id. Levelling through the
  // caster's skills comes with the skill trees.
  virtual vellum::core::Ref<Spell> getSpell(const std::string& strId,
                                            const vellum::core::Ref<Character>& caster,
                                            int32_t level = -1);
};

}  // namespace com::corvanta::vexil
