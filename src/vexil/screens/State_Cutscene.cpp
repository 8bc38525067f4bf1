#include "vexil/screens/State_Cutscene.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void State_Cutscene::init(const std::string& sceneId, bool ending, const std::string& endingText) {
  VEXILState::init();
  _sceneId = sceneId;
  _ending = ending;
  _endingText = endingText;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Cutscene, "com.corvanta.vexil.State_Cutscene",
                    com::corvanta::vexil::VEXILState) {}
