#pragma once

#include "kite/math/KtPoint.h"
#include "vexil/effects/EffectParams.h"

namespace com::corvanta::vexil {

// What a target effect is built or set up again from: its effect name, the point to fly to
// and the start point (pixels, the sprite's centre), its speed, its wait and whether it shows
// while waiting.
class TargetEffectParams : public EffectParams {
  VELLUM_CLASS(TargetEffectParams)
 public:
  void init(std::optional<std::string> name = std::nullopt,
            vellum::core::Ref<kite::math::KtPoint> target = nullptr,
            vellum::core::Ref<kite::math::KtPoint> loc = nullptr, double speed = 0,
            double delay = 0, bool startVisible = true);

  vellum::core::Ref<kite::math::KtPoint> target;
  vellum::core::Ref<kite::math::KtPoint> loc;
  double speed = 0;
  double delay = 0;
  bool startVisible = true;

  // New points; no graphic, no colours.
  virtual vellum::core::Ref<TargetEffectParams> copy();
};

}  // namespace com::corvanta::vexil
