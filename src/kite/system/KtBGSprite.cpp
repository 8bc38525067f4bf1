/*
 * Covers each visible, existing camera with one stretched white pixel. The graphic is made once in
 * init; draw only changes the matrix.
 */
#include "kite/system/KtBGSprite.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

void KtBGSprite::init() {
  KtSprite::init();
  std::string key = KtG::bitmap->getUniqueKey("bg_graphic_");
  makeGraphic(1, 1, 0xFFFFFFFF, true, key);
  scrollFactor->set(0, 0);
}

void KtBGSprite::draw() {
  auto list = get_cameras();
  if (!list) return;
  // Walk a copy: a camera may leave the list while the sprite draws.
  const KtCameraList cameras = *list;
  for (const auto& camera : cameras) {
    if (!camera || !camera->visible || !camera->exists) continue;
    // Reset for each camera, or the scales would multiply: 640 and then 320 would give 204800.
    _matrix.identity();
    _matrix.scale(camera->width, camera->height);
    camera->drawPixels(_frame, nullptr, _matrix, &colorTransform, std::nullopt, false);
  }
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtBGSprite, "kite.system.KtBGSprite", kite::KtSprite) {
  c.constructor();
}
