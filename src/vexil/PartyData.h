#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class Inventory;
class InventoryEntry;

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
  // The roster: class ids and, at the same positions, each class's characters; the hero of a
  // class ("mcguffin": the protected hero), none when the class is absent or has none.
  std::shared_ptr<std::vector<std::string>> _list_classes;
  std::shared_ptr<std::vector<std::shared_ptr<std::vector<vellum::core::Ref<Character>>>>>
      _list_characters;
  virtual vellum::core::Ref<Character> getHero(const std::string& cls);
};

}  // namespace com::corvanta::vexil
