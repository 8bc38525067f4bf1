/*
 * Holds the settings of a target effect and can duplicate them with points of their own.
 */
#include "vexil/effects/TargetEffectParams.h"

#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

void TargetEffectParams::init(std::optional<std::string> name_, Ref<KtPoint> target_,
                              Ref<KtPoint> loc_, double speed_, double delay_,
                              bool startVisible_) {
  // The base gets the name before it is moved from on the next line, so this order must stay.
  EffectParams::init(name_, std::string(), nullptr);
  name = std::move(name_);
  target = std::move(target_);
  loc = std::move(loc_);
  speed = speed_;
  delay = delay_;
  startVisible = startVisible_;
}

// Both points must be set, as they are dereferenced. Moving a point of the copy leaves the
// source's point alone.
Ref<TargetEffectParams> TargetEffectParams::copy() {
  return make<TargetEffectParams>(name, make<KtPoint>(target->x, target->y),
                                  make<KtPoint>(loc->x, loc->y), speed, delay, startVisible);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TargetEffectParams,
                    "com.corvanta.vexil.TargetEffectParams", com::corvanta::vexil::EffectParams) {
  c.constructor();
}
