/*
 * Wraps a single effect, chosen by the data's type, in a sub-state and forwards status, start and
 * finish callback to it. init creates the effect and adds it to the sub-state, so the forwarding
 * calls do nothing before that or after destroy. update advances the effect, and destroy detaches
 * the callback before releasing it.
 */
#include "kite/addons/transition/Transition.h"

#include "kite/addons/transition/TransitionData.h"
#include "kite/addons/transition/TransitionEffect.h"
#include "kite/addons/transition/TransitionFade.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

using vellum::core::Callable;
using vellum::core::make;
using vellum::core::Ref;

void Transition::init(const Ref<TransitionData>& data) {
  KtSubState::init(0);
  _effect = createEffect(data);
  if (!_effect) {
    throw vellum::core::Error("Transition: no effect for the type \"" +
                              (data ? data->type : std::string("(no data)")) +
                              "\"; it must be \"tiles\" or \"fade\"");
  }
  // A scroll factor of zero keeps the effect in place while the camera scrolls.
  _effect->scrollFactor->set(0, 0);
  add(_effect);
}

Ref<TransitionEffect> Transition::createEffect(const Ref<TransitionData>& data) {
  if (!data) return nullptr;
  if (data->type == "tiles") return make<TransitionTiles>(data);
  if (data->type == "fade") return make<TransitionFade>(data);
  return nullptr;
}

void Transition::start(TransitionStatus status) {
  if (_effect) _effect->start(status);
}

void Transition::setStatus(TransitionStatus status) {
  if (_effect) _effect->setStatus(status);
}

Callable<void()> Transition::get_finishCallback() {
  return _effect ? _effect->finishCallback : nullptr;
}

Callable<void()> Transition::set_finishCallback(Callable<void()> callback) {
  if (!_effect) return nullptr;
  _effect->finishCallback = std::move(callback);
  return _effect->finishCallback;
}

void Transition::update(double elapsed) {
  KtSubState::update(elapsed);
  // A second advance of the effect each update: the tile sweep runs at double speed.
  if (_effect && !get_destroyed()) {
    // The local reference keeps the effect alive through its own update, since a finish callback
    // run from there could destroy this transition and clear _effect.
    Ref<TransitionEffect> effect = _effect;
    effect->update(elapsed);
  }
}

void Transition::destroy() {
  KtSubState::destroy();
  // Must precede clearing _effect: without an effect the setter returns early and the old callback
  // would stay attached.
  set_finishCallback(nullptr);
  if (_effect) {
    Ref<TransitionEffect> effect = _effect;
    // Cleared before the effect is destroyed, so calls arriving meanwhile find no effect, and a
    // repeated destroy skips this block.
    _effect = nullptr;
    effect->destroy();
  }
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::Transition, "kite.addons.transition.Transition",
                    kite::KtSubState) {
  c.constructor();
}
