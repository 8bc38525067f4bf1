#pragma once

#include <string>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The cutscene screen. Its least form keeps the scene it was opened for; the script player,
// the scene's end and the way on come with the cutscenes themselves.
class State_Cutscene : public VEXILState {
  VELLUM_CLASS(State_Cutscene)
 public:
  // With `ending` false only the scene of that id plays.
  void init(const std::string& sceneId, bool ending = false,
            const std::string& endingText = std::string());

  std::string _sceneId;
  bool _ending = false;
  std::string _endingText;
};

}  // namespace com::corvanta::vexil
