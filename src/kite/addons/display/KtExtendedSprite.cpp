#include "kite/addons/display/KtExtendedSprite.h"

#include "vellum/core/Reflect.h"

namespace kite::addons::display {

void KtExtendedSprite::init(double x_, double y_, const kite::system::KtGraphicAsset& graphic_) {
  KtSprite::init(x_, y_, graphic_);
}

}  // namespace kite::addons::display

VELLUM_DEFINE_CLASS(kite::addons::display::KtExtendedSprite,
                    "kite.addons.display.KtExtendedSprite", kite::KtSprite) {
  c.constructor();
}
