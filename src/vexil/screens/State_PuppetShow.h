#pragma once

#include <string>

#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// The puppet-show screen. Its least form keeps the show it was opened for; the time line and
// the puppets come with the puppet shows themselves.
class State_PuppetShow : public VEXILState {
  VELLUM_CLASS(State_PuppetShow)
 public:
  void init(const std::string& name);

  std::string _name;
};

}  // namespace com::corvanta::vexil
