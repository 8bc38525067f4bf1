/*
 * Tracks one mouse button: stage events press and release it, and each update notes where and when
 * a press began and turns a release into a swipe. The swipe goes onto the shared list in KtG,
 * carrying the start point, the end point and the tick of the press. Replay playback sets the
 * state directly and calls noteEdge itself, so both routes leave the same notes. A press can also
 * cancel a running replay.
 */
#include "kite/input/mouse/KtMouseButton.h"

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/input/KtSwipe.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/VCRFrontEnd.h"
#include "kite/system/replay/KtReplay.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"

namespace kite::input::mouse {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

Ref<KtMouseButton> KtMouseButton::getByID(int32_t id) {
  if (!KtG::mouse) return nullptr;
  switch (id) {
    case LEFT:
      return KtG::mouse->_leftButton;
    case MIDDLE:
      return KtG::mouse->_middleButton;
    case RIGHT:
      return KtG::mouse->_rightButton;
    default:
      return nullptr;
  }
}

void KtMouseButton::init(int32_t id, KtMouse* mouse) {
  // Stays at -1 until a first press is noted.
  justPressedTimeInTicks = -1;
  justPressedPosition = KtPoint::get(0, 0);
  KtInput::init(id);
  // A plain pointer, not owned; destroy clears it, and the handlers test it before use.
  _mouse = mouse;
}

void KtMouseButton::update() {
  // The base goes first so that noteEdge sees the state this step leaves behind.
  KtInput::update();
  noteEdge();
}

void KtMouseButton::noteEdge() {
  // After destroy both are null and no edge is noted.
  if (!_mouse || !justPressedPosition) return;
  if (current == KtInputState::JUST_PRESSED) {
    justPressedPosition->set(_mouse->screenX, _mouse->screenY);
    justPressedTimeInTicks = KtG::game ? KtG::game->ticks : 0;
  } else if (current == KtInputState::JUST_RELEASED) {
    // Pressed at (10, 20) on tick 100 and released at (60, 20), the button adds a swipe between
    // those points that carries tick 100.
    KtG::swipes.push_back(make<KtSwipe>(ID, justPressedPosition, _mouse->getScreenPosition(),
                                        justPressedTimeInTicks));
  }
}

void KtMouseButton::onDown(vellum::events::Event*) {
  // The replay's own press (KtReplay::dispatchMouseEdges) is no player's press.
  if (KtG::game && KtG::game->replaying && KtG::vcr &&
      !kite::system::replay::KtReplay::dispatchingEdge()) {
    // Only "ANY" can match: no key is named "MOUSE".
    for (int32_t code : KtG::vcr->cancelKeys) {
      auto name = kite::input::keyboard::KtKey::toString(code);
      if (name && (*name == "MOUSE" || *name == "ANY")) {
        KtG::vcr->cancelReplay();
        // One match is enough, so the replay is cancelled once however many codes would fit.
        break;
      }
    }
  }
  // Tested only here, so a press on a disabled mouse can still cancel a replay.
  if (_mouse && _mouse->enabled) press();
}

void KtMouseButton::onUp(vellum::events::Event*) {
  if (_mouse && _mouse->enabled) release();
}

void KtMouseButton::destroy() {
  // Gives back the point that init took with KtPoint::get.
  justPressedPosition = kite::util::KtDestroyUtil::put(justPressedPosition);
  _mouse = nullptr;
}

}  // namespace kite::input::mouse

VELLUM_DEFINE_CLASS(kite::input::mouse::KtMouseButton, "kite.input.mouse.KtMouseButton",
                    kite::input::KtInput) {
  using kite::input::mouse::KtMouseButton;
  c.field("justPressedPosition", &KtMouseButton::justPressedPosition)
      .field("justPressedTimeInTicks", &KtMouseButton::justPressedTimeInTicks);
}
