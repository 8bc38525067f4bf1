#include "vexil/screens/State_ProgressFaker.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void State_ProgressFaker::init(const std::string& levelId, const std::string& difficulty) {
  _levelId = levelId;
  _difficulty = difficulty;
  VEXILState::init();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_ProgressFaker,
                    "com.corvanta.vexil.State_ProgressFaker", com::corvanta::vexil::VEXILState) {
  c.field("_levelId", &State_ProgressFaker::_levelId)
      .field("_difficulty", &State_ProgressFaker::_difficulty);
}
