/*
 * Steps a damped spring that pulls its sprite's spring point towards the mouse by writing the
 * position directly, not the sprite's velocity. Speed carries over between updates until reset
 * clears it.
 */
#include "kite/addons/display/KtMouseSpring.h"

#include "kite/KtG.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/input/mouse/KtMouse.h"

namespace kite::addons::display {

KtMouseSpring::KtMouseSpring(const vellum::core::Ref<KtExtendedSprite>& sprite_,
                             bool retainVelocity, double tension_, double friction_,
                             double gravity_)
    : sprite(sprite_),
      tension(tension_),
      friction(friction_),
      gravity(gravity_),
      _retainVelocity(retainVelocity) {}

void KtMouseSpring::update(double /*elapsed*/) {
  auto s = sprite.lock();
  if (!s || !KtG::mouse) return;
  _dx = KtG::mouse->x - s->get_springX();
  _dy = KtG::mouse->y - s->get_springY();
  _ax = _dx * tension;
  _ay = _dy * tension;
  // From rest, with the mouse 100 to the right, tension 0.1 and friction 0.95: the pull is 10, the
  // speed 9.5, and x grows by 9.5.
  _vx = (_vx + _ax) * friction;
  _vy = ((_vy + _ay) + gravity) * friction;
  s->set_x(s->x + _vx);
  s->set_y(s->y + _vy);
}

void KtMouseSpring::reset() {
  _vx = _vy = _dx = _dy = _ax = _ay = 0;
}

}  // namespace kite::addons::display
