#include "vexil/ui/Popup_NewGame.h"

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"
#include "vexil/ui/Popup_NewGameCustom.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_NewGame::init(int32_t slotNumber) {
  Popup_Confirmation::init("$SAVE_SLOT_NEW_GAME", "", std::string("confirm_newgame"), std::nullopt,
                           Button{"$MISC_CANCEL", "cancel"}, std::nullopt, 0.5);
  _xml_id = std::string(LAYOUT);
  slot = slotNumber;
}

void Popup_NewGame::postCreate() {
  Popup_Confirmation::postCreate();
  if (!_ui) return;
  // The layout's members on whole pixels, as the art needs.
  UU::roundThing(_ui);
}

void Popup_NewGame::getEvent(const std::string& name, const Sender&, const Dynamic& data,
                             const Params& params) {
  auto start = [this] {
    auto record = Dynamic::map();
    record->set("slot", Dynamic(slot));
    record->set("custom", settings);
    answer(Dynamic(record));
  };
  if (name == "confirm_custom") {
    // The custom page's "Okay" is the player's go: the game starts with its settings. Its
    // cancel answers nothing and keeps the settings it was opened with.
    if (data.isNull()) return;
    settings = data;
    start();
    return;
  }
  const auto code = clickedButton(name, params);
  if (!code) return;
  if (*code == "cancel") {
    answer(Dynamic());
  } else if (*code == "default") {
    start();
  } else if (*code == "custom") {
    openSubState(vellum::core::make<Popup_NewGameCustom>(settings));
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_NewGame, "com.corvanta.vexil.Popup_NewGame",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}
