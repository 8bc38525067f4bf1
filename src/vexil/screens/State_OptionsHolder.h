#pragma once

#include <memory>

#include "vexil/app/VEXILState.h"
#include "vexil/enums/GameState.h"
#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// An empty screen that hosts a fresh options popup after the window size changed; the popup
// reopens the page that was open, and its closing rebuilds the screen it came from.
class State_OptionsHolder : public VEXILState {
  VELLUM_CLASS(State_OptionsHolder)
 public:
  void init(std::shared_ptr<Popup_Options_SubMenu::OptionsArray> trees = nullptr,
            enums::GameState from = enums::GameState::Title);

  std::shared_ptr<Popup_Options_SubMenu::OptionsArray> options;
  enums::GameState returnState = enums::GameState::Title;

  void create() override;
};

}  // namespace com::corvanta::vexil
