/*
 * Describes one swipe by two points and two tick times, and works out distance, angle and duration
 * at each read. init must run when the swipe ends, because it takes the end time from the game
 * clock. Both points must be set before distance, angle or the debug string is read, since they
 * are used without a null test.
 */
#include "kite/input/KtSwipe.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite::input {

using kite::util::LabelValuePair;
using vellum::core::Dynamic;

void KtSwipe::init(int32_t id, const vellum::core::Ref<kite::math::KtPoint>& startPosition_,
                   const vellum::core::Ref<kite::math::KtPoint>& endPosition_,
                   double startTimeInTicks) {
  ID = id;
  startPosition = startPosition_;
  endPosition = endPosition_;
  _startTimeInTicks = startTimeInTicks;
  // With no game there is no clock to read, and the end time is 0.
  _endTimeInTicks = KtG::game ? KtG::game->ticks : 0;
}

double KtSwipe::get_distance() const {
  // From (10, 20) to (40, 60) the differences are -30 and -40, and the distance is 50. Squaring
  // removes the signs.
  double dx = startPosition->x - endPosition->x;
  double dy = startPosition->y - endPosition->y;
  return std::sqrt(dx * dx + dy * dy);
}

double KtSwipe::get_angle() const {
  return startPosition->angleBetween(endPosition);
}

double KtSwipe::get_duration() const {
  // Ticks 2000 to 2350 give 0.35.
  return (_endTimeInTicks - _startTimeInTicks) / 1000;
}

std::string KtSwipe::toString() {
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("ID", ID), LabelValuePair::weak("start", Dynamic(startPosition)),
       LabelValuePair::weak("end", Dynamic(endPosition)),
       LabelValuePair::weak("distance", get_distance()), LabelValuePair::weak("angle", get_angle()),
       LabelValuePair::weak("duration", get_duration())});
}

}  // namespace kite::input

VELLUM_DEFINE_CLASS(kite::input::KtSwipe, "kite.input.KtSwipe", vellum::core::Object) {
  using kite::input::KtSwipe;
  c.field("ID", &KtSwipe::ID)
      .field("startPosition", &KtSwipe::startPosition)
      .field("endPosition", &KtSwipe::endPosition)
      .accessor("distance", &KtSwipe::get_distance)
      .accessor("angle", &KtSwipe::get_angle)
      .accessor("duration", &KtSwipe::get_duration);
}
