#include "kite/animation/KtAnimationController.h"

#include <cmath>

#include "kite/KtSprite.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::animation {

using vellum::core::Num;
using vellum::core::Ref;

void KtAnimationController::init(KtSprite* sprite) {
  frameIndex = -1;
  _sprite = sprite;
  _animations = std::make_shared<AnimationTable>();
}

void KtAnimationController::update(double) {
  if (_prerotated && _sprite) setPrerotatedAngle(_sprite->angle);
}

KtAnimationController& KtAnimationController::copyFrom(const Ref<KtAnimationController>& other) {
  destroyAnimations();
  if (other->_prerotated) createPrerotated();
  set_frameIndex(other->frameIndex);
  return *this;
}

void KtAnimationController::createPrerotated() {
  destroyAnimations();
  if (!_sprite) return;
  Prerotated p;
  p.baked = _sprite->bakedRotationAngle;
  // A zero or negative step has no rotations to choose from: the sheet's frame 0 stays.
  p.rotations = p.baked > 0 ? Num::floorInt(360 / p.baked + 0.5) : 0;
  _prerotated = p;
  setPrerotatedAngle(_sprite->angle);
}

void KtAnimationController::destroyAnimations() {
  if (_animations) {
    for (auto& entry : *_animations)
      if (entry.second) entry.second->destroy();
    _animations->clear();
  }
  _prerotated.reset();
}

void KtAnimationController::destroy() {
  destroyAnimations();
  _animations = nullptr;
  _sprite = nullptr;
}

int32_t KtAnimationController::set_frameIndex(int32_t value) {
  if (_sprite && _sprite->frames && _sprite->numFrames > 0) {
    value = value % _sprite->numFrames;
    if (value < 0) value += _sprite->numFrames;
    auto& list = _sprite->frames->frames;
    _sprite->set_frame(value < static_cast<int32_t>(list.size()) ? list[value] : nullptr);
    frameIndex = value;
  }
  return frameIndex;
}

void KtAnimationController::setPrerotatedAngle(double value) {
  auto& p = *_prerotated;
  if (p.rotations > 0) {
    int32_t old = p.curIndex;
    int32_t a = Num::floorInt(std::fmod(value, 360.0));
    while (a < 0) a += 360;
    int32_t i = Num::floorInt(a / p.baked + 0.5) % p.rotations;
    if (i != old) {
      p.curIndex = i;
      set_frameIndex(i);
    }
  }
  p.angle = value;
}

}  // namespace kite::animation

VELLUM_DEFINE_CLASS(kite::animation::KtAnimationController, "kite.animation.KtAnimationController",
                    vellum::core::Object) {
  using kite::animation::KtAnimationController;
  c.field("frameIndex", &KtAnimationController::frameIndex)
      .method("set_frameIndex", &KtAnimationController::set_frameIndex);
}
