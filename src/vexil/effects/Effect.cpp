/*
 * Runs one pooled visual from setup to its finish. setup leaves it active with its graphic loaded,
 * startAnim picks and plays an animation, and onAnimationFinish hands the effect to the callback
 * and switches it off. The active flag ties these together: a finish counts only while it is set.
 */
#include "vexil/effects/Effect.h"

#include <set>

#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"

namespace com::corvanta::vexil {

using kite::editors::EntityGraphics;
using vellum::core::Ref;

void Effect::init(const Ref<EntityGraphics>& graphics) {
  VEXILEntitySprite::init(0, 0, nullptr);
  wait_time = 0;
  anim_callback = nullptr;
  setup(graphics);
}

void Effect::setup(const Ref<EntityGraphics>& graphics) {
  reset(0, 0);
  set_alpha(1);
  if (offset) offset->set(0, 0);
  // Loading reports the last run's finish again; inactive, the effect ignores it.
  set_active(false);
  if (graphics) loadEntityGraphics(graphics);
  set_active(true);
}

void Effect::recycle(const Ref<EntityGraphics>& graphics) {
  recycled = true;
  setup(graphics);
}

void Effect::setCallback(const Callback& callback) {
  if (callback) anim_callback = callback;
}

void Effect::startAnim(bool looped) {
  set_active(true);
  Ref<kite::animation::KtAnimation> anim = animation ? animation->getByName("default") : nullptr;
  if (!anim && animation && name) anim = animation->getByName(*name);
  if (!anim) {
    static std::set<std::string> logged;
    const std::string shown = name.value_or("");
    if (logged.insert(shown).second)
      vellum::core::Trace::trace(vellum::core::Dynamic("Effect \"" + shown +
                                                       "\" has no animation to play"));
    // No animation will report a finish, so the end is reported by hand; set_active(true) above
    // has to come first, or onAnimationFinish would return before the callback.
    onAnimationFinish(std::nullopt);
    return;
  }
  // Set at each start, since the flag stays on the animation from the run before.
  anim->looped = looped;
  animation->play(anim->name, true, false, 0);
}

void Effect::onAnimationFinish(const std::optional<std::string>& animName) {
  (void)animName;
  // The sprite reports a finished animation on every frame callback until it stops: the
  // first report ends the run.
  if (!active) return;
  if (anim_callback) {
    anim_callback(self<Effect>());
    // The callback may destroy the effect, after which nothing more is set on it.
    if (get_destroyed()) return;
  }
  set_active(false);
}

bool Effect::set_visible(bool value) { return VEXILEntitySprite::set_visible(value); }

void Effect::destroy() {
  VEXILEntitySprite::destroy();
  anim_callback = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Effect, "com.corvanta.vexil.Effect",
                    com::corvanta::vexil::VEXILEntitySprite) {
  c.constructor();
}
