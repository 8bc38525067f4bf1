#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class Character;
class Inventory;
class InventoryEntry;

// The player's party: its roster, equipment, inventory and gold. Filled in by the party model;
// the data classes that reach it early see only the members they call.
class PartyData : public vellum::core::Object {
  VELLUM_CLASS(PartyData)
 public:
  // Gold, owned items, the protected hero; equipItemEntry leaves entries alone until the roster.
  int32_t gold = 0;
  vellum::core::Ref<Inventory> _inventory;
  vellum::core::Ref<Character> _mcguffin;
  virtual void equipItemEntry(const vellum::core::Ref<InventoryEntry>& entry);
};

}  // namespace com::corvanta::vexil
