#include "kite/tweens/KtTween.h"

#include <utility>

#include "kite/tweens/KtTweenManager.h"
#include "kite/tweens/misc/NumTween.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens {

using vellum::core::Object;
using vellum::core::Ref;
using vellum::core::Reflect;

constinit Ref<KtTweenManager> KtTween::manager;

Ref<KtTween> KtTween::tween(const Ref<Object>& object, const Values& values, double duration,
                            const Ref<TweenOptions>& options) {
  auto t = vellum::core::make<KtTween>(options);
  t->setup(object, values, duration);
  if (manager) manager->add(t);
  return t;
}

Ref<misc::NumTween> KtTween::num(double fromValue, double toValue, double duration,
                                 const Ref<TweenOptions>& options,
                                 vellum::core::Callable<void(double)> tweenFunction) {
  auto t = vellum::core::make<misc::NumTween>(options);
  t->tween(fromValue, toValue, duration, std::move(tweenFunction));
  if (manager) manager->add(t);
  return t;
}

void KtTween::init(const Ref<TweenOptions>& options) {
  Ref<TweenOptions> o = options ? options : vellum::core::make<TweenOptions>();
  if (!o->type || *o->type == 0) o->type = ONESHOT;
  type = *o->type;
  ease = o->ease;
  onComplete = o->onComplete;
}

void KtTween::setup(const Ref<Object>& object, const Values& values, double duration_) {
  if (!object) throw vellum::core::Error("Cannot tween variables of an object that is null.");
  _object = object;
  _properties.clear();
  for (const auto& [name, target] : values) {
    if (!Reflect::hasField(*object, name))
      throw vellum::core::Error("The object does not have the property \"" + name + "\"");
    double from = Reflect::getProperty(*object, name).as<double>();
    _properties.push_back({name, from, target - from});
  }
  duration = duration_;
  start();
}

void KtTween::start() {
  _secondsSinceStart = 0;
  scale = 0;
  finished = false;
  // A tween without a duration never runs.
  active = duration > 0;
}

void KtTween::update(double elapsed) {
  _secondsSinceStart += elapsed;
  double t = _secondsSinceStart >= duration ? 1 : _secondsSinceStart / duration;
  scale = ease ? ease(t) : t;
  applyScale();
  if (_secondsSinceStart >= duration) {
    _secondsSinceStart = duration;
    finished = true;
  }
}

void KtTween::applyScale() {
  auto object = _object.lock();
  if (!object) return;
  for (const auto& p : _properties)
    Reflect::setProperty(*object, p.name, p.start + p.range * scale);
}

void KtTween::finish() {
  auto keep = self<KtTween>();
  if (onComplete) {
    auto callback = onComplete;
    callback(keep);
  }
  if (manager) manager->remove(keep);
}

void KtTween::cancel() {
  active = false;
  finished = true;
  if (manager) manager->remove(self<KtTween>());
}

void KtTween::destroy() {
  ease = nullptr;
  onComplete = nullptr;
  _properties.clear();
  _object.reset();
}

}  // namespace kite::tweens

VELLUM_DEFINE_CLASS(kite::tweens::KtTween, "kite.tweens.KtTween", vellum::core::Object) {
  using kite::tweens::KtTween;
  c.field("active", &KtTween::active)
      .field("finished", &KtTween::finished)
      .field("duration", &KtTween::duration)
      .field("scale", &KtTween::scale)
      .accessor("percent", &KtTween::get_percent);
}
