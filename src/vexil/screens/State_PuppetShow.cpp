#include "vexil/screens/State_PuppetShow.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void State_PuppetShow::init(const std::string& name) {
  VEXILState::init();
  _name = name;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_PuppetShow, "com.corvanta.vexil.State_PuppetShow",
                    com::corvanta::vexil::VEXILState) {}
