#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class CharacterClass;

// The player's party: its roster, equipment, inventory and gold. Filled in by the party model;
// the data classes that reach it early see only the members they call.
class PartyData : public vellum::core::Object {
  VELLUM_CLASS(PartyData)
 public:
  // Class lookup: the first class of the hub's list with exactly that id, or none. It reads
  // the game's classes, not the party's, so it needs no loaded party.
  static vellum::core::Ref<CharacterClass> getCharacterClass(const std::string& id);
};

}  // namespace com::corvanta::vexil
