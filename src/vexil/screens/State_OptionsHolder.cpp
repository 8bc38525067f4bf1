#include "vexil/screens/State_OptionsHolder.h"

#include "kite/addons/transition/KtTransitionableState.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/screens/ScreenFlow.h"
#include "vexil/screens/State_Options.h"

namespace com::corvanta::vexil {

using enums::GameState;
using kite::addons::transition::KtTransitionableState;

void State_OptionsHolder::init(std::shared_ptr<Popup_Options_SubMenu::OptionsArray> trees,
                               enums::GameState from) {
  VEXILState::init();
  options = std::move(trees);
  returnState = from;
}

bool State_OptionsHolder::rebuildsBeneath(enums::GameState from) {
  return from == GameState::Title || from == GameState::Save || from == GameState::Overworld;
}

void State_OptionsHolder::create() {
  VEXILState::create();
  auto trees = std::move(options);
  options = nullptr;
  const GameState from = returnState;
  if (!rebuildsBeneath(from)) {
    openSubState(vellum::core::make<State_Options>(trees, from, nullptr));
    return;
  }
  // Over this empty screen the dialog would stand on black: the screen it came from is built
  // again for the new size and hosts the fresh popup instead.
  ScreenFlow::synchSessionAndPreload([trees, from] {
    auto screen = Main::returnToState(from);
    if (!screen) return;
    // Its fade-in would open in the popup's place.
    if (auto fading = vellum::core::cast<KtTransitionableState>(screen);
        fading && fading->get_hasTransIn())
      KtTransitionableState::skipNextTransIn = true;
    screen->openSubState(vellum::core::make<State_Options>(trees, from, nullptr));
  });
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_OptionsHolder,
                    "com.corvanta.vexil.State_OptionsHolder", com::corvanta::vexil::VEXILState) {
  c.constructor();
}
