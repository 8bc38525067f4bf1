/*
 * Flies a sprite in a straight line to a point and reports its arrival as a UI event. Setup turns
 * the parameters into a corner position, a velocity and a time limit, and each update then either
 * counts down the delay or moves the sprite. Arrival is detected when the distance stops shrinking
 * or the time limit is reached. The looped flag decides what a finished animation leads to:
 * another round, or the end of the sprite once "death" has played.
 */
#include "vexil/effects/TargetEffect.h"

#include <cmath>
#include <limits>

#include "kite/addons/ui/KtUI.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/effects/TargetEffectParams.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void TargetEffect::init(const Ref<TargetEffectParams>& params, const Ref<EntityGraphics>& graphics) {
  stop_on_end = true;
  move_time = 0;
  d2_target = std::numeric_limits<double>::infinity();
  amount = 0;
  looped = true;
  moving = true;
  vel = make<KtPoint>(0.0, 0.0);
  EntitySprite::init(params && params->loc ? params->loc->x : 0,
                     params && params->loc ? params->loc->y : 0, graphics);
  if (params) setup(params, graphics);
}

// Needs parameters with both points set. It restores the flight state, so it serves a first use
// and a reuse alike.
void TargetEffect::setup(const Ref<TargetEffectParams>& params, const Ref<EntityGraphics>& graphics) {
  reset(0, 0);
  name = params->name;
  move_time = 0;
  loadEntityGraphics(graphics);
  looped = true;
  startVisible = params->startVisible;
  speed = params->speed;
  // The size is read after the graphics are loaded, because both points are centres and are turned
  // into top-left corners with it. A target x of 100 with a width of 33 gives 83.5, cut to 83.
  const double w = get_width(), h = get_height();
  target = make<KtPoint>(std::trunc(params->target->x - w / 2),
                         std::trunc(params->target->y - h / 2));
  set_x(params->loc->x - w / 2);
  set_y(params->loc->y - h / 2);
  vel = make<KtPoint>(0.0, 0.0);
  // Starting from infinity, the first step always counts as getting closer.
  d2_target = std::numeric_limits<double>::infinity();
  calcPath();
  const double dx = x - target->x, dy = y - target->y;
  MAX_TRAVEL_TIME = std::sqrt(dx * dx + dy * dy) / speed;
  delay_time = 0;
  DELAY_TIME = params->delay;
  if (DELAY_TIME > 0) {
    if (!startVisible) set_visible(false);
    moving = false;
  } else {
    moving = true;
  }
}

void TargetEffect::recycle(const Ref<TargetEffectParams>& params,
                           const Ref<EntityGraphics>& graphics) {
  recycled = true;
  setup(params, graphics);
}

void TargetEffect::calcPath() {
  double dx = target->x - x, dy = target->y - y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Equal points leave the direction at zero instead of dividing by zero. An offset of (30, 40)
  // has length 50, so speed 100 gives a velocity of (60, 80).
  if (length > 0) {
    dx /= length;
    dy /= length;
  }
  vel->y = speed * dy;
  vel->x = speed * dx;
}

void TargetEffect::update(double elapsed) {
  // A step without time would leave the distance unchanged, which the test below would take for an
  // arrival.
  if (elapsed == 0) return;
  if (moving) {
    set_x(x + vel->x * elapsed);
    set_y(y + vel->y * elapsed);
    move_time += elapsed;
    const double dx = target->x - x, dy = target->y - y;
    const double d2 = dx * dx + dy * dy;
    // With 25 pixels left and 10 per step, the squared distances run 225, 25, 25: the third step
    // has passed the target, and onArrive puts the sprite back on it.
    if (d2 >= d2_target) {
      onArrive();
      // A receiver of the arrival event may have destroyed the sprite, so nothing more is touched
      // then.
      if (get_destroyed()) return;
      d2_target = d2;
    } else {
      d2_target = d2;
      if (move_time >= MAX_TRAVEL_TIME) {
        move_time = 0;
        onArrive();
        if (get_destroyed()) return;
      }
    }
  } else {
    delay_time += elapsed;
    // The step that ends the wait only shows the sprite; movement begins with the next update.
    if (delay_time > DELAY_TIME) {
      delay_time = 0;
      moving = true;
      set_visible(true);
    }
  }
  EntitySprite::update(elapsed);
}

void TargetEffect::onArrive() {
  set_x(target->x);
  set_y(target->y);
  vel->set(0, 0);
  // Sent after the sprite is placed and stopped, and before the amount is cleared, so receivers
  // can still read the amount.
  kite::addons::ui::KtUI::event(ARRIVE_EVENT, nullptr, vellum::core::Dynamic(self<TargetEffect>()));
  amount = 0;
}

void TargetEffect::startAnim(bool looped_) {
  set_active(true);
  looped = looped_;
  playDefaultAnim();
}

void TargetEffect::playDefaultAnim() {
  if (!animation) return;
  if (animation->getByName("default"))
    animation->play("default", true);
  else if (name && animation->getByName(*name))
    animation->play(*name, true);
}

void TargetEffect::stopKill() {
  if (stop_on_end) moving = false;
  // Looping must be off before "death" finishes, or onAnimationFinish would start the default
  // animation again instead of killing the sprite.
  looped = false;
  if (animation) animation->play("death", false);
}

void TargetEffect::onAnimationFinish(const std::optional<std::string>& animName) {
  if (looped) {
    playDefaultAnim();
  } else {
    if (animName && *animName == "death") kill();
    set_active(false);
  }
  EntitySprite::onAnimationFinish(animName);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TargetEffect, "com.corvanta.vexil.TargetEffect",
                    kite::editors::EntitySprite) {
  c.constructor();
}
