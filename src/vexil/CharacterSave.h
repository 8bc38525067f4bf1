#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The saved record of one party member, as a save slot holds it. So far the fields that name
// the member and its art.
class CharacterSave : public vellum::core::Object {
  VELLUM_CLASS(CharacterSave)
 public:
  std::string _handle;
  std::string _charClass;
  // None: the class's own colours.
  std::shared_ptr<std::vector<kite::util::KtColor>> _colors;
};

}  // namespace com::corvanta::vexil
