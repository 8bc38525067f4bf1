#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One member of the party: a class, a level, stats, skills and worn items. Filled in by the
// party model; the data classes that reach it early see only the members they call.
class Character : public vellum::core::Object {
  VELLUM_CLASS(Character)
 public:
};

}  // namespace com::corvanta::vexil
