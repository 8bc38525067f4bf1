/*
 * Tests inputs of one gamepad against a state fixed at init. Input ids are first translated by the
 * gamepad's current mapping, raw ids go straight through, and both end in the gamepad's
 * checkStatusRaw.
 */
#include "kite/input/gamepad/lists/KtBaseGamepadList.h"

#include "kite/input/gamepad/KtGamepad.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(kite::input::gamepad::lists::KtBaseGamepadList,
                    "kite.input.gamepad.lists.KtBaseGamepadList", vellum::core::Object) {
  c.method("check", &KtBaseGamepadList::check)
      .method("checkRaw", &KtBaseGamepadList::checkRaw)
      .accessor("ANY", &KtBaseGamepadList::get_ANY);
}

namespace kite::input::gamepad::lists {

void KtBaseGamepadList::init(KtInputState status_, KtGamepad* gamepad_) {
  status = status_;
  gamepad = gamepad_;
}

bool KtBaseGamepadList::check(int32_t id) {
  // The mapping is read on each call, so a new mapping counts at once. An id without a raw id is
  // passed on as -1.
  return gamepad->checkStatusRaw(gamepad->mapping->getRawID(id), status);
}

bool KtBaseGamepadList::checkRaw(int32_t rawID) {
  return gamepad->checkStatusRaw(rawID, status);
}

bool KtBaseGamepadList::get_ANY() {
  const auto& buttons = *gamepad->buttons;
  // Slots may be empty and are skipped; the first match ends the scan.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] && gamepad->checkStatusRaw(buttons[i]->ID, status)) return true;
  return false;
}

}  // namespace kite::input::gamepad::lists
