#include "kite/addons/transition/TransitionEffect.h"

namespace kite::addons::transition {

void TransitionEffect::init(const vellum::core::Ref<TransitionData>& data) {
  KtTypedSpriteGroup<KtSprite>::init(0, 0, 0);
  finished = false;
  _started = false;
  _finalDelayTime = 0;
  _data = data;
}

void TransitionEffect::onFinish() {
  finished = true;
  if (finishCallback) {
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
