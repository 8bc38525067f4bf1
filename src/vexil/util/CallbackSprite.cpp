/*
 * Wraps the base sprite's update and draw with the given callables, which destroy lets go.
 */
#include "vexil/util/CallbackSprite.h"

namespace com::corvanta::vexil {

void CallbackSprite::init(Draw draw, Update update) {
  KtSprite::init(0, 0);
  onDraw = std::move(draw);
  onUpdate = std::move(update);
}

void CallbackSprite::update(double elapsed) {
  KtSprite::update(elapsed);
  if (!get_destroyed() && onUpdate) onUpdate(elapsed);
}

void CallbackSprite::draw() {
  if (onDraw) onDraw();
  // Tested only after onDraw has run, since the callable may change the graphic or destroy this
  // sprite.
  if (graphic && !get_destroyed()) KtSprite::draw();
}

void CallbackSprite::destroy() {
  onDraw = nullptr;
  onUpdate = nullptr;
  KtSprite::destroy();
}

}  // namespace com::corvanta::vexil
