/*
 * Carries the life cycle shared by the effects. A start records the status to end in, the concrete
 * effect notices that its motion is over and calls delayThenFinish, and a timer then leads to
 * onFinish, which sets the flag and runs the callback.
 */
#include "kite/addons/transition/TransitionEffect.h"

#include "kite/util/KtTimer.h"

namespace kite::addons::transition {

void TransitionEffect::init(const vellum::core::Ref<TransitionData>& data) {
  KtTypedSpriteGroup<KtSprite>::init(0, 0, 0);
  finished = false;
  _started = false;
  _finalDelayTime = 0;
  _data = data;
}

void TransitionEffect::start(TransitionStatus status) {
  _started = true;
  _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

void TransitionEffect::setStatus(TransitionStatus) {}

void TransitionEffect::delayThenFinish() {
  // The timer gets a weak reference, so it does not keep the effect alive; if the effect is gone
  // by then, nothing is reported.
  std::weak_ptr<TransitionEffect> self =
      std::static_pointer_cast<TransitionEffect>(shared_from_this());
  vellum::core::make<kite::util::KtTimer>()->start(
      _finalDelayTime,
      [self](const vellum::core::Ref<kite::util::KtTimer>&) {
        if (auto effect = self.lock()) effect->onFinish();
      },
      1);
}

void TransitionEffect::onFinish() {
  finished = true;
  if (finishCallback) {
    // The member is emptied before the call, so a callback may install a new finishCallback
    // without having it wiped afterwards.
    auto callback = finishCallback;
    finishCallback = nullptr;
    callback();
  }
}

void TransitionEffect::destroy() {
  KtTypedSpriteGroup<KtSprite>::destroy();
  finishCallback = nullptr;
}

}  // namespace kite::addons::transition
