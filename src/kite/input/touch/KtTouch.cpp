/*
 * Tracks one finger: where it is, whether it is down, and where and when its press began. setXY
 * turns stage coordinates into the pointer's global ones, while the input record holds the press
 * state that the owner changes through press and release. update advances that record and acts on
 * its two edges, noting the press and adding a swipe to KtG::swipes on release. After destroy the
 * record is null, so update returns at once and the state getters answer false.
 */
#include "kite/input/touch/KtTouch.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/KtSwipe.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"

namespace kite::input::touch {

using kite::math::KtPoint;
using vellum::core::make;
using S = KtInputState;

void KtTouch::init(int32_t x_, int32_t y_, int32_t pointID) {
  justPressedTimeInTicks = -1;
  justPressedPosition = KtPoint::get(0, 0);
  flashPoint = {0, 0};
  KtPointer::init();
  input = make<KtInput>(pointID);
  setXY(x_, y_);
}

void KtTouch::destroy() {
  input = nullptr;
  justPressedPosition = kite::util::KtDestroyUtil::put(justPressedPosition);
  flashPoint = {0, 0};
}

// The press position and tick of the previous finger stay in place until update next sees
// JUST_PRESSED.
void KtTouch::recycle(int32_t x_, int32_t y_, int32_t pointID) {
  setXY(x_, y_);
  if (!input) return;
  input->ID = pointID;
  input->reset();
}

void KtTouch::update() {
  if (!input) return;
  // The record advances first, so the edges tested below are those of this step.
  input->update();
  if (input->current == S::JUST_PRESSED) {
    if (justPressedPosition) justPressedPosition->set(screenX, screenY);
    justPressedTimeInTicks = KtG::game ? KtG::game->ticks : 0;
  } else if (input->current == S::JUST_RELEASED) {
    KtG::swipes.push_back(
        make<KtSwipe>(input->ID, justPressedPosition, getScreenPosition(), justPressedTimeInTicks));
  }
}

void KtTouch::setXY(int32_t x_, int32_t y_) {
  flashPoint = {static_cast<double>(x_), static_cast<double>(y_)};
  // Without a game the stage position is used unconverted.
  if (KtG::game) flashPoint = KtG::game->globalToLocal(flashPoint);
  _globalScreenX = toGlobalX(flashPoint.x);
  _globalScreenY = toGlobalY(flashPoint.y);
  updatePositions();
}

// Gives 0 once destroyed, which is also init's default id, so 0 alone does not prove a live touch.
int32_t KtTouch::get_touchPointID() const {
  return input ? input->ID : 0;
}

bool KtTouch::get_justReleased() const {
  return input && input->get_justReleased();
}

bool KtTouch::get_released() const {
  return input && input->get_released();
}

bool KtTouch::get_pressed() const {
  return input && input->get_pressed();
}

bool KtTouch::get_justPressed() const {
  return input && input->get_justPressed();
}

}  // namespace kite::input::touch

VELLUM_DEFINE_CLASS(kite::input::touch::KtTouch, "kite.input.touch.KtTouch",
                    kite::input::KtPointer) {
  using kite::input::touch::KtTouch;
  c.field("input", &KtTouch::input)
      .field("justPressedPosition", &KtTouch::justPressedPosition)
      .field("justPressedTimeInTicks", &KtTouch::justPressedTimeInTicks)
      .accessor("touchPointID", &KtTouch::get_touchPointID)
      .accessor("justReleased", &KtTouch::get_justReleased)
      .accessor("released", &KtTouch::get_released)
      .accessor("pressed", &KtTouch::get_pressed)
      .accessor("justPressed", &KtTouch::get_justPressed)
      .constructor();
}
