#pragma once

#include <map>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The player's results in the bonus missions, by mission id. Its least form: an empty record;
// the entries and their criteria come with the campaign progress.
class BonusProgress : public vellum::core::Object {
  VELLUM_CLASS(BonusProgress)
 public:
  void init() {}

  std::map<std::string, vellum::core::Ref<vellum::core::Object>> list_index;
};

}  // namespace com::corvanta::vexil
