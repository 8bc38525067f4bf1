/*
 * Saves the global screen position, runs the full engine mouse update, then restores the saved
 * position while updateGlobalScreenPosition is false.
 */
#include "kite/addons/ui/KtUIMouse.h"

namespace kite::addons::ui {

void KtUIMouse::init(vellum::display::DisplayObjectContainer* cursorContainer) {
  updateGlobalScreenPosition = true;
  KtMouse::init(cursorContainer);
}

void KtUIMouse::update() {
  const int32_t keptX = _globalScreenX;
  const int32_t keptY = _globalScreenY;
  KtMouse::update();
  if (!updateGlobalScreenPosition) {
    _globalScreenX = keptX;
    _globalScreenY = keptY;
  }
}

}  // namespace kite::addons::ui
