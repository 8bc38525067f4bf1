#include "kite/input/mouse/KtMouse.h"

#include "vellum/core/Reflect.h"

namespace kite::input::mouse {

namespace {

void advance(int32_t& state) {
  if (state == -1)
    state = 0;
  else if (state == 2)
    state = 1;
}

}  // namespace

void KtMouse::init(vellum::display::DisplayObjectContainer* cursorContainer) {
  _cursorContainer = cursorContainer;
}

void KtMouse::destroy() {
  _cursorContainer = nullptr;
}

void KtMouse::reset() {
  left = middle = right = 0;
}

void KtMouse::update() {
  advance(left);
  advance(middle);
  advance(right);
}

void KtMouse::onFocus() {
  reset();
  visible = _visibleWhenFocusLost;
}

void KtMouse::onFocusLost() {
  _visibleWhenFocusLost = visible;
  visible = false;
}

void KtMouse::onGameStart() {}

}  // namespace kite::input::mouse

VELLUM_DEFINE_CLASS(kite::input::mouse::KtMouse, "kite.input.mouse.KtMouse", vellum::core::Object) {
  using kite::input::mouse::KtMouse;
  c.field("visible", &KtMouse::visible)
      .field("useSystemCursor", &KtMouse::useSystemCursor)
      .field("enabled", &KtMouse::enabled)
      .constructor();
}
