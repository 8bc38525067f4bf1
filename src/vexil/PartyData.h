#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The player's party: its roster, equipment, inventory and gold. Filled in by the party model;
// the data classes that reach it early see only the members they call.
class PartyData : public vellum::core::Object {
  VELLUM_CLASS(PartyData)
 public:
};

}  // namespace com::corvanta::vexil
