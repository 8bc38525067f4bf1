#pragma once

#include <optional>
#include <string>

#include "vellum/core/Callable.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

// A short animated visual (a status visual, splash particles, a water splash), pooled by the
// effect factory: set up again through recycle, started with startAnim, and when a
// non-looping animation has played out it calls its callback with itself and goes inactive.
class Effect : public VEXILEntitySprite {
  VELLUM_CLASS(Effect)
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<Effect>&)>;

  void init(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr);

  // Kept for the users; nothing here reads it.
  double wait_time = 0;
  Callback anim_callback;

  virtual void recycle(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  // An empty callback keeps the one stored.
  virtual void setCallback(const Callback& callback);
  // "default", else the animation named like the effect. With neither, the effect finishes
  // at once (callback, then inactive), and the name is logged once.
  virtual void startAnim(bool looped = false);
  // At (0, 0), revived, opaque, no offset, the graphic loaded, active.
  virtual void setup(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);

  void destroy() override;
  bool set_visible(bool value) override;
  void onAnimationFinish(const std::optional<std::string>& animName) override;
};

}  // namespace com::corvanta::vexil
