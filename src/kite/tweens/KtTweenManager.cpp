#include "kite/tweens/KtTweenManager.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens {

using vellum::core::Callable;
using vellum::core::Ref;

void KtTweenManager::init() {
  _tweens.clear();
  KtBasic::init();
  set_visible(false);
  if (KtG::signals)
    KtG::signals->stateSwitched->add(Callable<void()>::bind(this, &KtTweenManager::clear));
}

void KtTweenManager::update(double elapsed) {
  // A callback may drop the last reference to the manager.
  auto keep = self<KtTweenManager>();
  // Shared references: a tween cancelled, removed or destroyed during the walk is still
  // finished safely. The list is the manager's own, taken for the walk so an update from a
  // callback gets one of its own, and handed back with its room once emptied.
  std::vector<Ref<KtTween>> ended;
  ended.swap(_ended);
  // The length is read before every element, so tweens appended by callbacks are updated in
  // this same walk.
  for (size_t i = 0; i < _tweens.size() && !_destroyed; ++i) {
    Ref<KtTween> tween = _tweens[i];
    if (!tween->active) continue;
    tween->update(elapsed);
    if (tween->finished) ended.push_back(std::move(tween));
  }
  for (size_t i = 0; i < ended.size() && !_destroyed; ++i) ended[i]->finish();
  ended.clear();
  if (ended.capacity() > _ended.capacity()) _ended.swap(ended);
}

void KtTweenManager::destroy() {
  KtBasic::destroy();
  _destroyed = true;
  if (KtG::signals)
    KtG::signals->stateSwitched->remove(Callable<void()>::bind(this, &KtTweenManager::clear));
}

Ref<KtTween> KtTweenManager::remove(const Ref<KtTween>& tween, bool destroy) {
  if (!tween) return nullptr;
  tween->set_active(false);
  if (destroy) tween->destroy();
  for (size_t i = 0; i < _tweens.size(); ++i) {
    if (_tweens[i] == tween) {
      _tweens[i] = _tweens.back();
      _tweens.pop_back();
      break;
    }
  }
  return tween;
}

void KtTweenManager::clear() {
  while (!_tweens.empty()) remove(Ref<KtTween>(_tweens.front()));
}

}  // namespace kite::tweens

VELLUM_DEFINE_CLASS(kite::tweens::KtTweenManager, "kite.tweens.KtTweenManager", kite::KtBasic) {
  c.constructor();
}
