/*
 * Turns the stage's touch events into a list of live KtTouch objects and reuses them once they
 * end. onBegin, onEnd and onMove pass events to the handlers, which find the touch by its id in
 * _touchesCache and change its position or its input record. update, run once per step, advances
 * the listed touches and moves the ones that have read RELEASED into _inactiveTouches. list and
 * _touchesCache describe the same active touches, so code that changes one must change the other.
 */
#include "kite/input/touch/KtTouchManager.h"

#include "vellum/Lib.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/TouchEvent.h"

namespace kite::input::touch {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::TouchEvent;
using Listener = Callable<void(Event&)>;
using S = KtInputState;

int32_t KtTouchManager::maxTouchPoints = 0;

void KtTouchManager::init() {
  maxTouchPoints = 2;
  _stage = vellum::Lib::get_stage();
  listen(true);
}

void KtTouchManager::listen(bool add) {
  auto stage = _stage.lock();
  // A repeated call changes nothing, so no listener is added twice, and a stage that is already
  // gone needs no removal.
  if (!stage || add == _listening) return;
  _listening = add;
  auto on = [&](const char* type, const Listener& listener) {
    if (add)
      stage->addEventListener(type, listener);
    else
      stage->removeEventListener(type, listener);
  };
  // Removal binds the listeners afresh, so it relies on two bindings of the same object and method
  // comparing equal.
  on(TouchEvent::TOUCH_BEGIN, Listener::bind(this, &KtTouchManager::onBegin));
  on(TouchEvent::TOUCH_END, Listener::bind(this, &KtTouchManager::onEnd));
  on(TouchEvent::TOUCH_MOVE, Listener::bind(this, &KtTouchManager::onMove));
}

Ref<KtTouch> KtTouchManager::getByID(int32_t touchPointID) const {
  auto it = _touchesCache.find(touchPointID);
  return it == _touchesCache.end() ? nullptr : it->second;
}

Ref<KtTouch> KtTouchManager::getFirst() const {
  return list.empty() ? nullptr : list.front();
}

void KtTouchManager::destroy() {
  // Needs _stage to remove the listeners, so it runs before the reset below.
  listen(false);
  _stage.reset();
  _destroyed = true;
  // Both lists are moved out first, so the manager is already empty while the touches are being
  // destroyed.
  auto active = std::move(list);
  auto pooled = std::move(_inactiveTouches);
  list.clear();
  _inactiveTouches.clear();
  _touchesCache.clear();
  for (auto& touch : active)
    if (touch) touch->destroy();
  for (auto& touch : pooled)
    if (touch) touch->destroy();
}

// The output is cleared before list is read, so it must not be the manager's own list.
void KtTouchManager::collect(std::vector<Ref<KtTouch>>& touches, KtInputState state) const {
  touches.clear();
  for (const auto& touch : list)
    if (touch && touch->input && touch->input->current == state) touches.push_back(touch);
}

std::vector<Ref<KtTouch>>& KtTouchManager::justStarted(std::vector<Ref<KtTouch>>& touches) const {
  collect(touches, S::JUST_PRESSED);
  return touches;
}

std::vector<Ref<KtTouch>> KtTouchManager::justStarted() const {
  std::vector<Ref<KtTouch>> touches;
  collect(touches, S::JUST_PRESSED);
  return touches;
}

std::vector<Ref<KtTouch>>& KtTouchManager::justReleased(std::vector<Ref<KtTouch>>& touches) const {
  collect(touches, S::JUST_RELEASED);
  return touches;
}

std::vector<Ref<KtTouch>> KtTouchManager::justReleased() const {
  std::vector<Ref<KtTouch>> touches;
  collect(touches, S::JUST_RELEASED);
  return touches;
}

// Touches go to the pool without passing through update, which is what would record a swipe. A
// finger still down is unknown afterwards: its move and end events find no touch until it begins
// again.
void KtTouchManager::reset() {
  _touchesCache.clear();
  for (auto& touch : list) {
    if (!touch) continue;
    if (touch->input) touch->input->reset();
    _inactiveTouches.push_back(touch);
  }
  list.clear();
}

void KtTouchManager::handleTouchBegin(TouchEvent& event) {
  int32_t x = Num::toInt(event.stageX), y = Num::toInt(event.stageY);
  auto touch = getByID(event.touchPointID);
  // The id is still listed when a finger lands again before update has pooled its last touch; that
  // touch is then moved and pressed anew instead of being listed twice.
  if (touch)
    touch->setXY(x, y);
  else
    touch = recycle(x, y, event.touchPointID);
  if (touch->input) touch->input->press();
}

void KtTouchManager::handleTouchEnd(TouchEvent& event) {
  // The touch stays listed; update pools it once it has read released.
  auto touch = getByID(event.touchPointID);
  if (touch && touch->input) touch->input->release();
}

void KtTouchManager::handleTouchMove(TouchEvent& event) {
  if (auto touch = getByID(event.touchPointID))
    touch->setXY(Num::toInt(event.stageX), Num::toInt(event.stageY));
}

// The cache key is read from the touch, so it must be non-null and already carry its final id.
Ref<KtTouch> KtTouchManager::add(const Ref<KtTouch>& touch) {
  list.push_back(touch);
  _touchesCache[touch->get_touchPointID()] = touch;
  return touch;
}

Ref<KtTouch> KtTouchManager::recycle(int32_t x, int32_t y, int32_t pointID) {
  if (!_inactiveTouches.empty()) {
    auto touch = _inactiveTouches.back();
    _inactiveTouches.pop_back();
    // Sets the new id before add uses it as the key. With A and B pooled in that order, B serves
    // the next finger.
    touch->recycle(x, y, pointID);
    return add(touch);
  }
  return add(make<KtTouch>(x, y, pointID));
}

void KtTouchManager::update() {
  // Backwards, so removing the current index leaves the ones still to visit in place.
  for (size_t i = list.size(); i-- > 0;) {
    // Checked again at each step, in case the list became shorter than i while a touch was
    // updated.
    if (i >= list.size()) continue;
    auto touch = list[i];
    if (!touch || !touch->input) continue;
    // Tested before touch->update, so a touch that becomes RELEASED in this pass stays listed, and
    // readable by the game, until the next one.
    if (touch->input->current == S::RELEASED) {
      touch->input->reset();
      // Erased by the record's id, which therefore has to stay the same from add until here.
      _touchesCache.erase(touch->input->ID);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      _inactiveTouches.push_back(touch);
    } else {
      touch->update();
    }
  }
}

void KtTouchManager::onFocus() {}

// A finger held down now might never report its end here and would stay listed as pressed.
void KtTouchManager::onFocusLost() {
  reset();
}

void KtTouchManager::onBegin(Event& event) {
  // Covers an event that still reaches this listener after destroy.
  if (_destroyed) return;
  if (auto* e = dynamic_cast<TouchEvent*>(&event)) handleTouchBegin(*e);
}

void KtTouchManager::onEnd(Event& event) {
  if (_destroyed) return;
  if (auto* e = dynamic_cast<TouchEvent*>(&event)) handleTouchEnd(*e);
}

void KtTouchManager::onMove(Event& event) {
  if (_destroyed) return;
  if (auto* e = dynamic_cast<TouchEvent*>(&event)) handleTouchMove(*e);
}

}  // namespace kite::input::touch

VELLUM_DEFINE_CLASS(kite::input::touch::KtTouchManager, "kite.input.touch.KtTouchManager",
                    vellum::core::Object) {
  using kite::input::touch::KtTouchManager;
  c.method("getFirst", &KtTouchManager::getFirst).constructor();
}
