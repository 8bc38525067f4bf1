/*
 * Sets the game size to the logical KtG width and height and ignores the window size passed in, so
 * a resize leaves that size as it was.
 */
#include "kite/system/scaleModes/FixedScaleMode.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes {

void FixedScaleMode::updateGameSize(int32_t, int32_t) {
  gameSize->set_x(KtG::width);
  gameSize->set_y(KtG::height);
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::FixedScaleMode,
                    "kite.system.scaleModes.FixedScaleMode",
                    kite::system::scaleModes::BaseScaleMode) {
  c.constructor();
}
