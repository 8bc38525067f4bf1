/*
 * Turns pointer positions into a click on an unseen rectangle. Each update moves status between
 * the KtButton values: updateButton walks the cameras and hands the mouse and touch points to
 * updateButtonStatus. The stage events then reach onMouseUp, which reads that status, so a click
 * needs an update that saw the press before the release comes.
 */
#include "kite/addons/ui/KtClickArea.h"

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/touch/KtTouchManager.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButton.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TouchEvent.h"

namespace kite::addons::ui {

using kite::ui::KtButton;
using vellum::core::Callable;
using vellum::core::Ref;

namespace {
using Listener = Callable<void(vellum::events::Event&)>;
}

void KtClickArea::init(double x_, double y_, double width_, double height_, Callable<void()> up) {
  KtObject::init(x_, y_);
  set_width(width_);
  set_height(height_);
  onUp = std::move(up);
  status = KtButton::NORMAL;
  _initialized = false;
  // Factors of 0 keep the area in place on the screen while a camera scrolls.
  scrollFactor->set_x(0);
  scrollFactor->set_y(0);
}

void KtClickArea::update(double elapsed) {
  if (!_initialized) {
    if (vellum::display::Stage* stage = KtG::get_stage()) {
      auto listener = Listener::bind(this, &KtClickArea::onMouseUp);
      stage->addEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
      stage->addEventListener(vellum::events::TouchEvent::TOUCH_END, listener);
      _initialized = true;
    }
  }
  KtObject::update(elapsed);
  updateButton();
}

void KtClickArea::updateButton() {
  bool offAll = true;
  const Ref<KtCameraList> cameras = get_cameras();
  const auto& mouse = KtG::mouse;
  const auto& touches = KtG::touches;
  if (cameras) {
    for (const auto& camera : *cameras) {
      if (mouse) {
        mouse->getWorldPosition(camera, _point);
        if (!updateButtonStatus(_point, camera, mouse->get_justPressed())) offAll = false;
      }
      if (touches) {
        for (size_t i = 0; i < touches->list.size(); ++i) {
          const auto& touch = touches->list[i];
          touch->getWorldPosition(camera, _point);
          if (!updateButtonStatus(_point, camera, touch->get_justPressed())) offAll = false;
        }
      }
      // One pointer on the area is enough, so later cameras are skipped; within a camera every
      // pointer is still tested, so a press by a second touch is not missed.
      if (!offAll) break;
    }
  }
  if (offAll) status = KtButton::NORMAL;
}

bool KtClickArea::updateButtonStatus(const Ref<kite::math::KtPoint>& point,
                                     const Ref<KtCamera>& camera, bool justPressed) {
  if (!overlapsPoint(point, true, camera)) return true;
  // A press sets PRESSED from either other state. While it is held, justPressed is false and
  // status is no longer NORMAL, so it stays PRESSED.
  if (justPressed)
    status = KtButton::PRESSED;
  else if (status == KtButton::NORMAL)
    status = KtButton::HIGHLIGHT;
  return false;
}

void KtClickArea::onMouseUp(vellum::events::Event&) {
  if (get_destroyed()) return;
  if (exists && visible && active && status == KtButton::PRESSED) {
    // The callback may destroy the area: call a copy.
    if (onUp) {
      Callable<void()> callback = onUp;
      callback();
    }
    // Once reset, a second end event for the same press, such as a "mouseUp" after a "touchEnd",
    // does not click again.
    status = KtButton::NORMAL;
  }
}

void KtClickArea::destroy() {
  if (vellum::display::Stage* stage = KtG::get_stage()) {
    auto listener = Listener::bind(this, &KtClickArea::onMouseUp);
    stage->removeEventListener(vellum::events::MouseEvent::MOUSE_UP, listener);
    stage->removeEventListener(vellum::events::TouchEvent::TOUCH_END, listener);
  }
  _initialized = false;
  onUp = nullptr;
  KtObject::destroy();
}

}  // namespace kite::addons::ui

// Both members are plain fields, so writing them by name runs no other code.
VELLUM_DEFINE_CLASS(kite::addons::ui::KtClickArea, "kite.addons.ui.KtClickArea", kite::KtObject) {
  using kite::addons::ui::KtClickArea;
  c.field("status", &KtClickArea::status).field("_initialized", &KtClickArea::_initialized);
}
