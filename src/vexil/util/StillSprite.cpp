#include "vexil/util/StillSprite.h"

namespace com::corvanta::vexil {

void StillSprite::destroy() {
  KtSprite::destroy();
  _rows.clear();
}

void StillSprite::drawComplex(const vellum::core::Ref<kite::KtCamera>& camera) {
  if (!keeping) {
    _rows.clear();
    KtSprite::drawComplex(camera);
    return;
  }
  // The sprite's own draw into the camera's buffer is the one bitmap draw made here.
  vellum::display::ScaledRows::Keeping kept(_rows);
  KtSprite::drawComplex(camera);
}

}  // namespace com::corvanta::vexil
