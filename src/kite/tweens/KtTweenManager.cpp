#include "kite/tweens/KtTweenManager.h"

#include "kite/KtG.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens {

using vellum::core::Callable;
using vellum::core::Ref;

void KtTweenManager::init() {
  _tweens.clear();
  KtBasic::init();
  set_visible(false);
  KtG::signals->stateSwitched->add(Callable<void()>::bind(this, &KtTweenManager::clear));
}

void KtTweenManager::update(double elapsed) {
  // A nested update (a tween's callback updating the manager) keeps its own finished list.
  std::vector<Ref<KtTween>> local;
  bool outer = !_walking;
  auto& finishedList = outer ? _finished : local;
  struct Walk {
    bool& flag;
    bool outer;
    ~Walk() {
      if (outer) flag = false;
    }
  } walk{_walking, outer};
  _walking = true;
  // An error thrown by a callback of an earlier step may have left tweens behind.
  finishedList.clear();
  for (size_t i = 0; i < _tweens.size(); ++i) {
    Ref<KtTween> t = _tweens[i];
    if (!t->active) continue;
    t->update(elapsed);
    if (t->finished) finishedList.push_back(t);
  }
  for (size_t i = 0; i < finishedList.size(); ++i) {
    Ref<KtTween> t = finishedList[i];
    t->finish();
  }
  finishedList.clear();
}

void KtTweenManager::destroy() {
  KtBasic::destroy();
  KtG::signals->stateSwitched->remove(Callable<void()>::bind(this, &KtTweenManager::clear));
}

Ref<KtTween> KtTweenManager::add(const Ref<KtTween>& tween, bool start) {
  if (!tween) return nullptr;
  _tweens.push_back(tween);
  if (start) tween->start();
  return tween;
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
