/*
 * Fills in and releases the settings record that the transition effects read. Construction
 * replaces a missing direction or region with a usable one and makes tween options for each
 * record, so these references are non-null until destroy drops them. The block at the end
 * registers type, colour and duration for access by name.
 */
#include "kite/addons/transition/TransitionData.h"

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::transition {

using vellum::core::Dynamic;

void TransitionData::init(const std::string& type_, uint32_t color_, double duration_,
                          const vellum::core::Ref<kite::math::KtPoint>& direction_,
                          const Dynamic& tileData_,
                          const vellum::core::Ref<kite::math::KtRect>& region_) {
  type = type_.empty() ? std::string("fade") : type_;
  color = color_;
  duration = duration_;
  direction = direction_ ? direction_ : vellum::core::make<kite::math::KtPoint>(0, 0);
  tileData = tileData_;
  tweenOptions = vellum::core::make<kite::tweens::TweenOptions>();
  region = region_ ? region_
                   : vellum::core::make<kite::math::KtRect>(0, 0, KtG::width, KtG::height);
}

void TransitionData::destroy() {
  tileData = Dynamic();
  direction = nullptr;
  // The callbacks are cleared on the options object itself, so another holder of it sees them gone
  // too; only then is this reference dropped.
  if (tweenOptions) {
    tweenOptions->onComplete = nullptr;
    tweenOptions->ease = nullptr;
  }
  tweenOptions = nullptr;
  region = nullptr;
}

}  // namespace kite::addons::transition

VELLUM_DEFINE_CLASS(kite::addons::transition::TransitionData,
                    "kite.addons.transition.TransitionData", vellum::core::Object) {
  c.field("type", &TransitionData::type)
      .field("color", &TransitionData::color)
      .field("duration", &TransitionData::duration)
      .constructor();
}
