/*
 * Turns presses of the left button into clicks and drags on a single sprite. Sprites enter through
 * addToStack; update calls assignClickedSprite to pick one of them, and while one is held it
 * starts the drag or calls releaseMouse. _hasClickTarget selects between those two branches, so
 * sprites stacked during a press wait until it ends. startReset restores every static of the
 * class, so a new static needs a line there too.
 */
#include "kite/addons/plugin/KtMouseControl.h"

#include <algorithm>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtMath.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::plugin {

using kite::addons::display::KtExtendedSprite;
using kite::math::KtMath;
using vellum::core::Dynamic;
using vellum::core::Num;

std::string KtMouseControl::sortIndex = "y";
int32_t KtMouseControl::sortOrder = ASCENDING;
bool KtMouseControl::isDragging = false;
KtMouseControl::SpriteRef KtMouseControl::dragTarget;
KtMouseControl::SpriteRef KtMouseControl::clickTarget;
int32_t KtMouseControl::speedX = 0;
int32_t KtMouseControl::speedY = 0;
vellum::core::Ref<kite::math::KtRect> KtMouseControl::mouseZone;
bool KtMouseControl::linkToDeadZone = false;
std::vector<KtMouseControl::SpriteRef> KtMouseControl::_clickStack;
vellum::core::Ref<kite::math::KtPoint> KtMouseControl::_clickCoords;
bool KtMouseControl::_hasClickTarget = false;
int32_t KtMouseControl::_oldX = 0;
int32_t KtMouseControl::_oldY = 0;

namespace {

// The statics are the process's: a second run starts with the values of the first.
const bool startReset = KtG::addStartReset([] {
  KtMouseControl::sortIndex = "y";
  KtMouseControl::sortOrder = KtMouseControl::ASCENDING;
  KtMouseControl::isDragging = false;
  KtMouseControl::dragTarget = nullptr;
  KtMouseControl::clickTarget = nullptr;
  KtMouseControl::speedX = KtMouseControl::speedY = 0;
  KtMouseControl::mouseZone = nullptr;
  KtMouseControl::linkToDeadZone = false;
  KtMouseControl::_clickStack.clear();
  KtMouseControl::_clickCoords = nullptr;
  KtMouseControl::_hasClickTarget = false;
  KtMouseControl::_oldX = KtMouseControl::_oldY = 0;
});

// A missing mouse counts as not pressed, so code that runs after a true result may use KtG::mouse
// without a null test.
bool leftPressed() {
  return KtG::mouse && KtG::mouse->get_pressed();
}

// A property that is missing, empty or not a number counts as 0.
int32_t sortValue(KtExtendedSprite& sprite) {
  const Dynamic v = vellum::core::Reflect::getProperty(sprite, KtMouseControl::sortIndex);
  switch (v.kind()) {
    case Dynamic::Kind::Int:
      return v.as<int32_t>();
    case Dynamic::Kind::Float:
      return Num::toInt(v.as<double>(), 0);
    case Dynamic::Kind::Bool:
      return v.as<bool>() ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace

void KtMouseControl::init() {
  KtBasic::init();
}

void KtMouseControl::update(double /*elapsed*/) {
  const int32_t sx = KtG::mouse ? KtG::mouse->screenX : 0;
  const int32_t sy = KtG::mouse ? KtG::mouse->screenY : 0;
  // A move from 100 to 112 since the last update gives 12. The first update measures from 0, so it
  // reports the whole mouse position as speed.
  speedX = Num::wrapSub(sx, _oldX);
  speedY = Num::wrapSub(sy, _oldY);
  _oldX = sx;
  _oldY = sy;

  if (_hasClickTarget) {
    if (leftPressed()) {
      // isDragging lets startDrag run once per press. A change in either world coordinate since
      // the press was assigned is enough to start it.
      if (!isDragging && clickTarget && clickTarget->draggable && _clickCoords &&
          (_clickCoords->x != static_cast<double>(KtG::mouse->x) ||
           _clickCoords->y != static_cast<double>(KtG::mouse->y))) {
        isDragging = true;
        dragTarget = clickTarget;
        dragTarget->startDrag();
      }
    } else {
      releaseMouse();
    }
    // Tested again because releaseMouse above may just have ended the press, which must not be
    // released a second time.
    if (_hasClickTarget) {
      // With linkToDeadZone set, mouseZone is not looked at here. A zone that is not set counts as
      // inside, so it never forces a release.
      const bool inside = linkToDeadZone
                              ? (!KtG::camera || !KtG::camera->deadzone ||
                                 KtMath::mouseInKtRect(false, KtG::camera->deadzone))
                              : (!mouseZone || KtMath::mouseInKtRect(true, mouseZone));
      if (!inside) releaseMouse();
    }
  } else if (leftPressed() && !_clickStack.empty()) {
    assignClickedSprite();
  }
}

void KtMouseControl::releaseMouse() {
  // Held while the handler runs, so a re-entrant clear finds the same target.
  const SpriteRef target = clickTarget;
  if (target) target->mouseReleasedHandler();
  // Cleared only after the handler, which can therefore still see isDragging and dragTarget as
  // they were during the press.
  _hasClickTarget = false;
  clickTarget = nullptr;
  isDragging = false;
  dragTarget = nullptr;
}

void KtMouseControl::assignClickedSprite() {
  // A sprite destroyed since it stacked itself must not become the target.
  std::vector<SpriteRef> stack;
  // Empties the shared stack before anything else runs, so sprites stacked by a handler go to a
  // later round. The sprites not chosen are dropped with the local copy.
  stack.swap(_clickStack);
  std::erase_if(stack, [](const SpriteRef& s) { return !s || s->get_destroyed(); });
  if (stack.empty()) return;
  if (stack.size() >= 2)
    std::stable_sort(stack.begin(), stack.end(), [this](const SpriteRef& a, const SpriteRef& b) {
      // A comparison of -1 puts a before b.
      return sortHandler(a, b) < 0;
    });
  // The last one wins: with ASCENDING, y values of 10, 30 and 20 sort to 10, 20, 30 and the sprite
  // at 30 is taken. The sort is stable, so among equals it is the one stacked last.
  clickTarget = stack.back();
  // The mouse where the press was taken, in a point of its own: the target's scratch point
  // is rewritten by its draws, so a drag would start without the mouse moving.
  const int32_t mx = KtG::mouse ? KtG::mouse->x : 0, my = KtG::mouse ? KtG::mouse->y : 0;
  _clickCoords = vellum::core::make<kite::math::KtPoint>(mx, my);
  // Set before the handler is called, so a forget or clear made from within it ends the press for
  // good.
  _hasClickTarget = true;
  clickTarget->mousePressedHandler();
}

int32_t KtMouseControl::sortHandler(const SpriteRef& a, const SpriteRef& b) {
  const int32_t va = sortValue(*a);
  const int32_t vb = sortValue(*b);
  // For 10 against 30, ASCENDING returns -1 and keeps the 10 in front; DESCENDING returns 1 and
  // puts it behind.
  if (va < vb) return sortOrder;
  if (va > vb) return Num::wrapNeg(sortOrder);
  return 0;
}

void KtMouseControl::destroy() {
  clear();
}

void KtMouseControl::addToStack(const SpriteRef& sprite) {
  // When a zone is set but there is no mouse, the sprite is turned away.
  if (mouseZone && !(KtG::mouse && KtMath::pointInKtRect(KtG::mouse->x, KtG::mouse->y, mouseZone)))
    return;
  _clickStack.push_back(sprite);
}

void KtMouseControl::clear() {
  _hasClickTarget = false;
  // The local reference keeps the sprite alive through its handler even if the handler drops
  // clickTarget.
  const SpriteRef target = clickTarget;
  if (target) target->mouseReleasedHandler();
  clickTarget = nullptr;
  isDragging = false;
  // Read after the release handler has run, so a dragTarget that the handler dropped gets no
  // stopDrag.
  const SpriteRef dragged = dragTarget;
  if (dragged) dragged->stopDrag();
  speedX = speedY = 0;
  dragTarget = nullptr;
  mouseZone = nullptr;
  linkToDeadZone = false;
}

void KtMouseControl::forget(const KtExtendedSprite* sprite) {
  std::erase_if(_clickStack, [sprite](const SpriteRef& s) { return s.get() == sprite; });
  // The flag goes together with the target; left set, it would keep update in its held branch. If
  // the button is still down, the next update may pick another sprite from the stack.
  if (clickTarget.get() == sprite) {
    clickTarget = nullptr;
    _hasClickTarget = false;
  }
  if (dragTarget.get() == sprite) {
    dragTarget = nullptr;
    isDragging = false;
  }
}

}  // namespace kite::addons::plugin

VELLUM_DEFINE_CLASS(kite::addons::plugin::KtMouseControl, "kite.addons.plugin.KtMouseControl",
                    kite::KtBasic) {
  c.constructor();
}
