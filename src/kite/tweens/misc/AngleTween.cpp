/*
 * Turns an angle in degrees from a start value over a signed range. The setup call shows the start
 * angle on the sprite at once, then starts the run; each update takes the base step first and
 * derives the angle from the resulting progress.
 */
#include "kite/tweens/misc/AngleTween.h"

#include <cmath>

#include "kite/KtSprite.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::misc {

using vellum::core::Ref;

Ref<AngleTween> AngleTween::tween(double fromAngle, double toAngle, double duration_,
                                  const Ref<kite::KtSprite>& sprite) {
  angle = _start = fromAngle;
  _range = toAngle - fromAngle;
  duration = duration_;
  _sprite = sprite;
  turnSprite();
  start();
  return self<AngleTween>();
}

void AngleTween::update(double elapsed) {
  KtTween::update(elapsed);
  // Derived from the start value, not accumulated: 350 to 370 at scale 0.5 gives 360, which the
  // sprite receives as 0.
  angle = _start + _range * scale;
  turnSprite();
}

void AngleTween::turnSprite() {
  Ref<kite::KtSprite> sprite = _sprite.lock();
  if (!sprite || _destroyed || isDestroyedTarget(sprite.get())) return;
  // Truncated remainder: the sign of the angle, a magnitude below 360.
  sprite->set_angle(std::fmod(angle, 360.0));
}

void AngleTween::destroy() {
  KtTween::destroy();
  _sprite.reset();
}

}  // namespace kite::tweens::misc

VELLUM_DEFINE_CLASS(kite::tweens::misc::AngleTween, "kite.tweens.misc.AngleTween",
                    kite::tweens::KtTween) {
  c.field("angle", &kite::tweens::misc::AngleTween::angle);
}
