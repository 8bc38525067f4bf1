#include "vexil/State_Battle.h"

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"

namespace com::corvanta::vexil {

vellum::core::Ref<kite::math::KtPoint> State_Battle::getPopupOffset() {
  const auto& b = battleFieldBounds;
  return kite::math::KtPoint::get(-0.5 * (kite::KtG::width - (b.x + b.width) - b.x),
                                  -0.5 * (kite::KtG::height - (b.y + b.height) - b.y));
}

}  // namespace com::corvanta::vexil
