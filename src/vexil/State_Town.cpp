#include "vexil/State_Town.h"

#include "vellum/core/Reflect.h"
#include "vexil/Main.h"

namespace com::corvanta::vexil {

void State_Town::init(const std::string& town_id_, const std::string& param_a_,
                      const std::string& param_b_, const vellum::core::Dynamic& param_c_) {
  town_id = town_id_;
  param_a = param_a_;
  param_b = param_b_;
  param_c = param_c_;
  VEXILState::init();
}

void State_Town::create() {
  VEXILState::create();
  Main::last_town = town_id;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Town, "com.corvanta.vexil.State_Town",
                    com::corvanta::vexil::VEXILState) {}
