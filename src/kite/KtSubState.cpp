/*
 * Paints a background colour beneath the sub-state's members in one of two ways: blit mode fills
 * each camera, otherwise a background sprite is drawn whose pixel at 0, 0 carries the colour.
 */
#include "kite/KtSubState.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/system/KtBGSprite.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite {

using vellum::core::Ref;

void KtSubState::init(uint32_t bgColor) {
  _created = false;
  KtState::init();
  closeCallback = nullptr;
  // The sprite has to exist before set_bgColor below, which writes the colour into its bitmap.
  if (KtG::renderTile) _bgSprite = vellum::core::make<kite::system::KtBGSprite>();
  set_bgColor(bgColor);
}

void KtSubState::close() {
  auto parent = _parentState.lock();
  // Nothing happens if the parent is gone or has another sub-state open. This is a request only:
  // the parent applies it in its next tryUpdate.
  if (parent && parent->subState.get() == this) parent->closeSubState();
}

void KtSubState::draw() {
  if (KtG::renderBlit) {
    auto list = get_cameras();
    if (list) {
      for (size_t i = 0; i < list->size(); ++i) {
        auto camera = (*list)[i];
        if (camera) camera->fill(_bgColor);
      }
    }
  } else if (_bgSprite) {
    _bgSprite->draw();
  }
  KtState::draw();
}

void KtSubState::destroy() {
  KtState::destroy();
  closeCallback = nullptr;
  _parentState.reset();
  _bgSprite = nullptr;
}

uint32_t KtSubState::get_bgColor() {
  return _bgColor;
}

uint32_t KtSubState::set_bgColor(uint32_t color) {
  if (KtG::renderTile && _bgSprite) {
    if (auto pixels = _bgSprite->get_pixels()) pixels->setPixel32(0, 0, color);
  }
  return _bgColor = color;
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtSubState, "kite.KtSubState", kite::KtState) {
  c.constructor();
}
