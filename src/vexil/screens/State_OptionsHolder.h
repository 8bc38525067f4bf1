#pragma once

#include <memory>

#include "vexil/app/VEXILState.h"
#include "vexil/enums/GameState.h"
#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// The screen between a window size change and the fresh options popup that reopens the page
// that was open. A title, save menu or world map it came from is built again for the new size
// and hosts the popup; over any other kind the holder hosts it itself, empty, and the popup's
// closing rebuilds the screen it came from.
class State_OptionsHolder : public VEXILState {
  VELLUM_CLASS(State_OptionsHolder)
 public:
  void init(std::shared_ptr<Popup_Options_SubMenu::OptionsArray> trees = nullptr,
            enums::GameState from = enums::GameState::Title);

  std::shared_ptr<Popup_Options_SubMenu::OptionsArray> options;
  enums::GameState returnState = enums::GameState::Title;

  void create() override;

  // Whether the screen of that kind is built again beneath the popup.
  static bool rebuildsBeneath(enums::GameState from);
};

}  // namespace com::corvanta::vexil
