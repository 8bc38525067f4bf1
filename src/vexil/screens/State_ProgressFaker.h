#pragma once

#include <string>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The debug screen that stands in for a battle while battles are faked. Its least form keeps
// the battle's map id and difficulty; choosing a result comes with the progress faker itself.
class State_ProgressFaker : public VEXILState {
  VELLUM_CLASS(State_ProgressFaker)
 public:
  void init(const std::string& levelId = std::string(),
            const std::string& difficulty = std::string());

  std::string _levelId;
  std::string _difficulty;
};

}  // namespace com::corvanta::vexil
