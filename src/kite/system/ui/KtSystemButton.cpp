/*
 * Turns mouse events on a sprite into calls of a handler, with dimming under the pointer and an
 * optional toggled look. A press arms the button; the release flips toggled, disarms it and then
 * calls the handler. init adds the four listeners and destroy removes the same four, so destroy
 * ends the button's reaction to the mouse.
 */
#include "kite/system/ui/KtSystemButton.h"

#include "kite/system/debug/DebuggerUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"

namespace kite::system::ui {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::MouseEvent;
using Listener = Callable<void(Event&)>;

void KtSystemButton::init(const Ref<vellum::display::BitmapData>& icon, Callable<void()> upHandler_,
                          bool toggleMode_) {
  Sprite::init();
  // The icon is optional; a button made without one can get it later through changeIcon.
  if (icon) changeIcon(icon);
  upHandler = std::move(upHandler_);
  toggleMode = toggleMode_;
  addEventListener(MouseEvent::MOUSE_UP, Listener::bind(this, &KtSystemButton::onMouseUp));
  addEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(this, &KtSystemButton::onMouseDown));
  addEventListener(MouseEvent::MOUSE_OUT, Listener::bind(this, &KtSystemButton::onMouseOut));
  addEventListener(MouseEvent::MOUSE_OVER, Listener::bind(this, &KtSystemButton::onMouseOver));
}

// Removes the previous icon first, so repeated calls do not pile bitmaps on top of each other.
void KtSystemButton::changeIcon(const Ref<vellum::display::BitmapData>& icon) {
  if (_icon) removeChild(_icon);
  _icon = addChild(make<vellum::display::Bitmap>(kite::system::debug::DebuggerUtil::fixSize(icon)));
}

void KtSystemButton::destroy() {
  // Each removal binds the same object and method as its addEventListener in init; a listener
  // added there needs its counterpart here.
  removeEventListener(MouseEvent::MOUSE_UP, Listener::bind(this, &KtSystemButton::onMouseUp));
  removeEventListener(MouseEvent::MOUSE_DOWN, Listener::bind(this, &KtSystemButton::onMouseDown));
  removeEventListener(MouseEvent::MOUSE_OUT, Listener::bind(this, &KtSystemButton::onMouseOut));
  removeEventListener(MouseEvent::MOUSE_OVER, Listener::bind(this, &KtSystemButton::onMouseOver));
  // The bitmap stays a child: only the reference goes.
  _icon = nullptr;
  // Drops whatever the handler holds on to.
  upHandler = nullptr;
}

// A release counts only after a press on this button, so dragging onto it from elsewhere and
// letting go does nothing.
void KtSystemButton::onMouseUp(Event&) {
  if (!enabled || !_mouseDown) return;
  // Done before the handler runs, so the handler reads the new state. The flag flips outside
  // toggle mode too, and also when there is no handler.
  set_toggled(!toggled);
  _mouseDown = false;
  // A copy: the handler may destroy the button, which drops upHandler.
  if (auto handler = upHandler) handler();
}

void KtSystemButton::onMouseDown(Event&) {
  _mouseDown = true;
}

// Relative to the current alpha, so it works on either toggle look: 1.0 goes to 0.8, and a toggled
// 0.3 goes to 0.1. onMouseOut adds the same step back.
void KtSystemButton::onMouseOver(Event&) {
  set_alpha(get_alpha() - 0.2);
}

void KtSystemButton::onMouseOut(Event&) {
  set_alpha(get_alpha() + 0.2);
}

// Alpha is touched only in toggle mode, where on is 0.3 and off is 1.0; otherwise just the flag is
// stored. Returns the value it was given.
bool KtSystemButton::set_toggled(bool value) {
  if (toggleMode) set_alpha(value ? 0.3 : 1.0);
  return toggled = value;
}

}  // namespace kite::system::ui

VELLUM_DEFINE_CLASS(kite::system::ui::KtSystemButton, "kite.system.ui.KtSystemButton",
                    vellum::display::Sprite) {
  using kite::system::ui::KtSystemButton;
  // Reading toggled by name takes the field, while writing goes through set_toggled so the alpha
  // follows.
  c.field("enabled", &KtSystemButton::enabled)
      .field("toggleMode", &KtSystemButton::toggleMode)
      .property("toggled", &KtSystemButton::toggled, &KtSystemButton::set_toggled);
  // Absent arguments fall back to no icon and no toggle mode.
  c.constructor([](const vellum::core::DynamicArray& args) {
    auto bitmap =
        args.size() > 0 ? args[0].as<vellum::core::Ref<vellum::display::BitmapData>>() : nullptr;
    return vellum::core::make<KtSystemButton>(bitmap, nullptr,
                                              args.size() > 2 && args[2].as<bool>());
  });
}
