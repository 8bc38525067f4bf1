/*
 * Pins the game object to x 0, y 0 on each position update and leaves the other steps of scaling
 * to the base mode.
 */
#include "kite/system/scaleModes/FillScaleMode.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes {

void FillScaleMode::updateGamePosition() {
  // With no game object there is nothing to place, so the call does nothing.
  if (!KtG::game) return;
  KtG::game->set_y(0);
  KtG::game->set_x(0);
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::FillScaleMode, "kite.system.scaleModes.FillScaleMode",
                    kite::system::scaleModes::BaseScaleMode) {
  c.constructor();
}
