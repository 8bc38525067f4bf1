#include "kite/addons/plugin/screengrab/KtScreenGrab.h"

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::plugin::screengrab {

void KtScreenGrab::init() {
  KtBasic::init();
}

void KtScreenGrab::update(double /*elapsed*/) {
  if (!hotkeys.empty() && KtG::keys && KtG::keys->anyJustReleased(hotkeys))
    grab(autoSave, hideMouse);
}

void KtScreenGrab::grab(bool /*saveToFile*/, bool /*hideMouse*/) {
  ++grabsRequested;
}

}  // namespace kite::addons::plugin::screengrab

VELLUM_DEFINE_CLASS(kite::addons::plugin::screengrab::KtScreenGrab,
                    "kite.addons.plugin.screengrab.KtScreenGrab", kite::KtBasic) {
  c.constructor();
}
