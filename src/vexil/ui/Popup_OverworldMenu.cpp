#include "vexil/ui/Popup_OverworldMenu.h"

#include "kite/KtState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

void Popup_OverworldMenu::init() {
  Popup_Confirmation::init("", "", std::string("confirm_popup"), std::nullopt,
                           Button{UU::sysTxt("$MISC_CANCEL", "fu"), "cancel"}, std::nullopt, 0.5);
  _xml_id = std::string(MENU_LAYOUT);
}

void Popup_OverworldMenu::create() {
  Popup_Confirmation::create();
  // The pad's Start opens it whatever the device, and its Options lead to the Controls page.
  if (module) module->padInEveryMode = true;
  setupActions();
}

bool Popup_OverworldMenu::isEntry(const std::string& code) {
  for (const char* entry : {"party", "options", "tips", "bonus", "movies", "journal"})
    if (code == entry) return true;
  return false;
}

void Popup_OverworldMenu::getEvent(const std::string& name, const Sender& sender,
                                   const Dynamic& data, const Params& params) {
  Popup_Confirmation::getEvent(name, sender, data, params);
  if (name != "click_button") return;
  std::string code;
  if (params && !params->empty() && (*params)[0].isString()) code = (*params)[0].as<std::string>();
  if (!isEntry(code)) return;
  Ref<kite::KtState> parent = get_parentState();
  if (!dynamic_cast<kite::addons::ui::IEventGetter*>(parent.get())) return;
  // The timer holds the screen; a screen gone by then gets nothing. The press waits while
  // the menu still stands over the screen, so it always arrives after the close.
  const vellum::core::Object* self = this;
  auto forward = [parent, self, name, sender, data, params](const Ref<kite::util::KtTimer>& t) {
    auto* ui = dynamic_cast<kite::addons::ui::KtUIState*>(parent.get());
    if (ui && ui->destroyed) return;
    if (parent->subState.get() == self) {
      if (t) t->reset();
      return;
    }
    if (auto* getter = dynamic_cast<kite::addons::ui::IEventGetter*>(parent.get()))
      getter->getEvent(name, sender, data, params);
  };
  make<kite::util::KtTimer>()->start(FORWARD_DELAY, kite::util::KtTimer::Callback(forward), 1);
  close();
}

void Popup_OverworldMenu::onActionDigital(kite::input::actions::KtActionDigital& action) {
  if (destroyed) return;
  const bool cancel = aCancel && &action == aCancel.get();
  const bool exit = aExit && &action == aExit.get();
  // The menu key that opened the menu (Escape, the pad's Start) closes it.
  const bool menu = action.name == "menu_menu";
  if (cancel || exit || menu)
    kite::addons::ui::KtUI::event("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  // The pad's select presses what the hand shows, as on every dialog; the menu has no answer of
  // its own to give without it.
  else if (aSelect && &action == aSelect.get() && module)
    module->pressFinger();
}

void Popup_OverworldMenu::destroy() { Popup_Confirmation::destroy(); }

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_OverworldMenu,
                    "com.corvanta.vexil.Popup_OverworldMenu",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
