#pragma once

#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One item of the catalogue: a class, a type, a level, its stats and specials. Filled in by
// the item model; the records that reach it early see only the members they call.
class Item : public vellum::core::Object {
  VELLUM_CLASS(Item)
 public:
  // The name in the current language.
  virtual std::string get_name();
};

}  // namespace com::corvanta::vexil
