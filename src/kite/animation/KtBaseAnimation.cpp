/*
 * Stores an animation's frame index and forwards a change to the controller only while this object
 * is its current animation; update and clone are empty defaults for subclasses to replace.
 */
#include "kite/animation/KtBaseAnimation.h"

#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Reflect.h"

namespace kite::animation {

using vellum::core::Ref;

void KtBaseAnimation::init(KtAnimationController* parent_, const std::string& name_) {
  parent = parent_;
  name = name_;
  curIndex = 0;
}

int32_t KtBaseAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  // The index is stored before this call because set_frameIndex can run a callback that destroys
  // this animation; afterwards only the parameter is read.
  if (parent && parent->_curAnim.get() == this) parent->set_frameIndex(value);
  return value;
}

void KtBaseAnimation::destroy() {
  parent = nullptr;
  name.reset();
}

void KtBaseAnimation::update(double) {}

Ref<KtBaseAnimation> KtBaseAnimation::clone(KtAnimationController*) {
  return nullptr;
}

bool KtBaseAnimation::mayCallOut() const {
  return parent && (parent->callback || parent->finishCallback);
}

}  // namespace kite::animation

VELLUM_DEFINE_CLASS(kite::animation::KtBaseAnimation, "kite.animation.KtBaseAnimation",
                    vellum::core::Object) {
  using kite::animation::KtBaseAnimation;
  c.property("curIndex", &KtBaseAnimation::curIndex, &KtBaseAnimation::set_curIndex);
}
