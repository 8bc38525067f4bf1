#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One member of the party: a class, a level, stats, skills and worn items. Filled in by the
// party model; the data classes that reach it early see only the members they call.
class Character : public vellum::core::Object {
  VELLUM_CLASS(Character)
 public:
  // What names the character and its art: class id, handle and own colours (none: the class's).
  std::string charClass;
  std::string handle;
  std::shared_ptr<std::vector<kite::util::KtColor>> colors;
};

}  // namespace com::corvanta::vexil
