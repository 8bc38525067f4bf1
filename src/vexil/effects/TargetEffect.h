#pragma once

#include <optional>
#include <string>

#include "kite/editors/EntitySprite.h"
#include "kite/math/KtPoint.h"

namespace com::corvanta::vexil {

class TargetEffectParams;

// An animated sprite that waits out an optional delay, flies straight at a constant speed to
// a point, sends "target_effect_arrive" (itself as the data) on the UI event bus and, once its
// receiver calls stopKill, plays "death" and ends. It carries a content name and an amount.
// Until stopped it keeps arriving: the event repeats with the amount at 0.
class TargetEffect : public kite::editors::EntitySprite {
  VELLUM_CLASS(TargetEffect)
 public:
  static constexpr const char* ARRIVE_EVENT = "target_effect_arrive";

  void init(const vellum::core::Ref<TargetEffectParams>& params = nullptr,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr);

  // Where the top-left corner lands, whole pixels.
  vellum::core::Ref<kite::math::KtPoint> target;
  double speed = 0;
  bool stop_on_end = true;
  // Pixels per second; the sprite moves by this, not by the engine's velocity.
  vellum::core::Ref<kite::math::KtPoint> vel;
  double move_time = 0;
  double d2_target = 0;
  std::string content;
  double amount = 0;
  bool looped = true;
  bool moving = true;
  double delay_time = 0;
  double DELAY_TIME = 0;
  double MAX_TRAVEL_TIME = 0;
  bool startVisible = true;

  virtual void setup(const vellum::core::Ref<TargetEffectParams>& params,
                     const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  virtual void recycle(const vellum::core::Ref<TargetEffectParams>& params,
                       const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  virtual void calcPath();
  virtual void onArrive();
  virtual void startAnim(bool looped = false);
  virtual void playDefaultAnim();
  virtual void stopKill();

  void update(double elapsed) override;
  void onAnimationFinish(const std::optional<std::string>& animName) override;
};

}  // namespace com::corvanta::vexil
