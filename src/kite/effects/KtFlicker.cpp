/*
 * Blinks objects by inverting their visibility from a timer callback. flicker() takes an instance
 * from the pool, starts its timer and binds it to the object in a shared map, which is what
 * isFlickering and stopFlickering consult. A run ends through its last toggle, stop() or the
 * object's destruction, and each way goes through release(), which unbinds the object and pools
 * the instance. Callbacks can end or restart a run midway, so flickerProgress checks after each
 * one that its timer is still the current one.
 */
#include "kite/effects/KtFlicker.h"

#include <utility>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::effects {

using kite::util::KtTimer;
using vellum::core::Num;
using vellum::core::Ref;

kite::util::KtPool<KtFlicker>& KtFlicker::pool() {
  static kite::util::KtPool<KtFlicker> pool;
  return pool;
}

// Keys are raw pointers, and each bound flicker holds a reference to its object, so an entry must
// be erased when its run ends.
std::unordered_map<const kite::KtObject*, Ref<KtFlicker>>& KtFlicker::boundObjects() {
  static std::unordered_map<const kite::KtObject*, Ref<KtFlicker>> bound;
  return bound;
}

Ref<KtFlicker> KtFlicker::flicker(const Ref<kite::KtObject>& object, double duration,
                                  double interval, bool endVisibility, bool forceRestart,
                                  Callback completionCallback, Callback progressCallback) {
  // Refused here rather than in the first toggle, inside the timer manager's update.
  if (!object) throw vellum::core::NullReferenceError();
  if (isFlickering(object)) {
    if (!forceRestart) return boundObjects().at(object.get());
    stopFlickering(object);
  }
  if (interval <= 0) interval = KtG::elapsed;
  Ref<KtFlicker> f = pool().get();
  f->start(object, duration, interval, endVisibility, std::move(completionCallback),
           std::move(progressCallback));
  // Binding comes after any old run was stopped, since that run's release() erases the entry under
  // the same key.
  boundObjects()[object.get()] = f;
  return f;
}

bool KtFlicker::isFlickering(const Ref<kite::KtObject>& object) {
  return boundObjects().count(object.get()) != 0;
}

void KtFlicker::stopFlickering(const Ref<kite::KtObject>& object) {
  auto it = boundObjects().find(object.get());
  if (it == boundObjects().end()) return;
  Ref<KtFlicker> f = it->second;
  f->stop();
}

Ref<kite::KtObject> KtFlicker::objectDestroyed(const kite::KtObject* object) {
  auto& bound = boundObjects();
  if (bound.empty()) return nullptr;
  auto it = bound.find(object);
  if (it == bound.end()) return nullptr;
  Ref<KtFlicker> f = it->second;
  // Copied before release(), because destroy() clears the flicker's own reference.
  Ref<kite::KtObject> held = f->object;
  if (f->timer) f->timer->cancel();
  f->release();
  return held;
}

void KtFlicker::destroy() {
  object = nullptr;
  timer = nullptr;
  completionCallback = nullptr;
  progressCallback = nullptr;
}

void KtFlicker::start(const Ref<kite::KtObject>& object_, double duration_, double interval_,
                      bool endVisibility_, Callback completionCallback_,
                      Callback progressCallback_) {
  object = object_;
  duration = duration_;
  interval = interval_;
  endVisibility = endVisibility_;
  completionCallback = std::move(completionCallback_);
  progressCallback = std::move(progressCallback_);
  // A loop count of 0 (a duration below one interval) toggles until stopped.
  timer = vellum::core::make<KtTimer>();
  // The defaults give 1 / 0.04 = 25 toggles. An odd count leaves a visible object hidden, which is
  // why the last toggle sets endVisibility explicitly.
  timer->start(interval, KtTimer::Callback::bind(this, &KtFlicker::flickerProgress),
               Num::toInt(duration / interval));
}

void KtFlicker::stop() {
  // Erasing the map entry may drop the last other reference, so this one keeps the instance alive
  // until the method returns.
  auto keep = self<KtFlicker>();
  timer->cancel();
  object->set_visible(true);
  release();
}

void KtFlicker::release() {
  auto keep = self<KtFlicker>();
  // The object is still needed as the key here, so unbinding precedes the return to the pool.
  if (object) boundObjects().erase(object.get());
  pool().put(keep);
}

void KtFlicker::flickerProgress(const Ref<KtTimer>& t) {
  auto keep = self<KtFlicker>();
  // A callback may stop this flicker or start another run of it from the pool; the rest of
  // a toggle belongs only to the run that the timer drives.
  auto running = [&] { return timer && timer.get() == t.get(); };
  if (!running()) return;
  // An object destroyed before its flicker started is not toggled either.
  if (object->get_destroyed()) {
    timer->cancel();
    release();
    return;
  }
  object->set_visible(!object->visible);
  if (progressCallback) {
    // The call goes through a copy, since the callback may stop this flicker and so clear or
    // replace the member.
    Callback f = progressCallback;
    f(keep);
    if (!running()) return;
  }
  if (t->loops > 0 && t->_loopsCounter == t->loops) {
    // Set before the completion callback, so the callback sees the final visibility and may change
    // it.
    object->set_visible(endVisibility);
    if (completionCallback) {
      Callback f = completionCallback;
      f(keep);
      // If the callback restarted the flicker, releasing here would end the new run.
      if (!running()) return;
    }
    release();
  }
}

}  // namespace kite::effects

VELLUM_DEFINE_CLASS(kite::effects::KtFlicker, "kite.effects.KtFlicker", vellum::core::Object) {
  using kite::effects::KtFlicker;
  c.field("endVisibility", &KtFlicker::endVisibility)
      .field("duration", &KtFlicker::duration)
      .field("interval", &KtFlicker::interval)
      .constructor();
}
