#include "vexil/screens/State_OptionsHolder.h"

#include "vellum/core/Reflect.h"
#include "vexil/screens/State_Options.h"

namespace com::corvanta::vexil {

void State_OptionsHolder::init(std::shared_ptr<Popup_Options_SubMenu::OptionsArray> trees,
                               enums::GameState from) {
  VEXILState::init();
  options = std::move(trees);
  returnState = from;
}

void State_OptionsHolder::create() {
  VEXILState::create();
  openSubState(vellum::core::make<State_Options>(options, returnState, nullptr));
  options = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_OptionsHolder,
                    "com.corvanta.vexil.State_OptionsHolder", com::corvanta::vexil::VEXILState) {
  c.constructor();
}
