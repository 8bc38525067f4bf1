/*
 * Carries a computed position to an attached object, held weakly and looked up anew for each use.
 * Derived motions call the base update first and then compute x and y, so the object receives the
 * previous step's position unless they call postUpdate again.
 */
#include "kite/tweens/motion/Motion.h"

#include <cmath>

#include "kite/KtObject.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using vellum::core::Ref;

void Motion::destroy() {
  KtTween::destroy();
  _object.reset();
}

void Motion::update(double elapsed) {
  KtTween::update(elapsed);
  postUpdate();
}

void Motion::onEnd() {
  // Never attached is a programming error; an object gone or destroyed since is left alone.
  if (!_attached && !_destroyed) throw vellum::core::NullReferenceError();
  if (Ref<kite::KtObject> object = liveObject()) object->set_immovable(_wasObjectImmovable);
  KtTween::onEnd();
}

Ref<Motion> Motion::setObject(const Ref<kite::KtObject>& object) {
  _object = object;
  // Stays false if reading the flag of an empty object raises, and onEnd then reports the missing
  // attachment.
  _attached = false;
  // Read before the flag is forced on below, or onEnd would restore the forced value.
  _wasObjectImmovable = object->immovable;
  _attached = true;
  object->set_immovable(true);
  return self<Motion>();
}

void Motion::postUpdate() {
  if (Ref<kite::KtObject> object = liveObject()) object->setPosition(x, y);
}

double Motion::durationOf(double value, bool useDuration, double length) {
  // Length 100 at speed 50 lasts 2 seconds; 0 / 0 is NaN and becomes 0.
  const double d = useDuration ? value : length / value;
  return std::isnan(d) ? 0 : d;
}

Ref<kite::KtObject> Motion::liveObject() const {
  Ref<kite::KtObject> object = _object.lock();
  if (!object || _destroyed || isDestroyedTarget(object.get())) return nullptr;
  return object;
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::Motion, "kite.tweens.motion.Motion",
                    kite::tweens::KtTween) {
  c.field("x", &kite::tweens::motion::Motion::x).field("y", &kite::tweens::motion::Motion::y);
}
