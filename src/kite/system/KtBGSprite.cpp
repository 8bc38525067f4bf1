#include "kite/system/KtBGSprite.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Matrix.h"

namespace kite::system {

void KtBGSprite::init() {
  KtSprite::init();
  std::string key = KtG::bitmap->getUniqueKey("bg_graphic_");
  makeGraphic(1, 1, 0xFFFFFFFF, true, key);
  scrollFactor->set(0, 0);
}

void KtBGSprite::draw() {
  auto pixels = get_pixels();
  auto list = get_cameras();
  if (!list || !pixels) return;
  for (size_t i = 0; i < list->size(); ++i) {
    auto camera = (*list)[i];
    if (!camera || !camera->visible || !camera->exists) continue;
    vellum::geom::Matrix m;
    m.identity();
    m.scale(camera->width, camera->height);
    camera->drawPixels(pixels, m, &colorTransform);
  }
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtBGSprite, "kite.system.KtBGSprite", kite::KtSprite) {
  c.constructor();
}
