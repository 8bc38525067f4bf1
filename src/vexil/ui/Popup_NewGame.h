#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Dynamic.h"
#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// The new-game dialog of an empty save slot ("ui/popup_newgame"): "default" starts the game,
// "custom" opens the custom settings over it, "cancel" (and the menu cancel) gives up. The
// save screen has "confirm_newgame" when the dialog closes: {slot, custom} (custom null until
// the custom dialog was confirmed), or null for a cancel.
class Popup_NewGame : public Popup_Confirmation {
  VELLUM_CLASS(Popup_NewGame)
 public:
  static constexpr const char* LAYOUT = "ui/popup_newgame";
  void init(int32_t slot = 1);

  int32_t slot = 1;
  // The custom settings last confirmed; null until then.
  vellum::core::Dynamic settings;

  void postCreate() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
};

}  // namespace com::corvanta::vexil
