#pragma once

#include <string>

#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

// The world map's small menu (layout "ui/popup_overworld_menu"): one button per entry and a
// cancel. It acts on no entry itself: it closes and, 0.01 s later, hands the click to the
// screen under it. The forward is skipped when that screen has been destroyed meanwhile.
class Popup_OverworldMenu : public Popup_Confirmation {
  VELLUM_CLASS(Popup_OverworldMenu)
 public:
  static constexpr const char* MENU_LAYOUT = "ui/popup_overworld_menu";
  static constexpr double FORWARD_DELAY = 0.01;

  void init();

  // The entry codes the screen under the menu handles; exact, case-sensitive.
  static bool isEntry(const std::string& code);

  // The dialog, then the menu actions, which it binds itself; close gives the opener's set back.
  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // The cancel and exit actions press cancel; select is not turned into an affirm.
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;
  void destroy() override;
};

}  // namespace com::corvanta::vexil
