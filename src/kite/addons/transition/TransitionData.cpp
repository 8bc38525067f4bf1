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
  auto options = Dynamic::map();
  options->set("onComplete", Dynamic());
  tweenOptions = Dynamic(options);
  region = region_ ? region_
                   : vellum::core::make<kite::math::KtRect>(0, 0, KtG::width, KtG::height);
}

void TransitionData::destroy() {
  tileData = Dynamic();
  direction = nullptr;
  if (tweenOptions.kind() == Dynamic::Kind::Map) {
    tweenOptions.asMap()->set("onComplete", Dynamic());
    tweenOptions.asMap()->set("ease", Dynamic());
  }
  tweenOptions = Dynamic();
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
