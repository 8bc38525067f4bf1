#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace kite::math {
class KtPoint;
}

namespace kite::input {

// One finished press-drag-release of a mouse button or a touch, in screen pixels. Made in
// the step of the release and readable during that step only (KtG::swipes).
class KtSwipe : public vellum::core::Object {
  VELLUM_CLASS(KtSwipe)
 public:
  // The end time is the game clock now.
  void init(int32_t id, const vellum::core::Ref<kite::math::KtPoint>& startPosition,
            const vellum::core::Ref<kite::math::KtPoint>& endPosition, double startTimeInTicks);

  // The mouse button (-1 left, -2 middle, -3 right) or touch point that made it.
  int32_t ID = -1;
  // The creator's own press point, not a copy: the next press overwrites it.
  vellum::core::Ref<kite::math::KtPoint> startPosition;
  vellum::core::Ref<kite::math::KtPoint> endPosition;
  double _startTimeInTicks = 0;
  double _endTimeInTicks = 0;

  virtual double get_distance() const;
  // Degrees from straight up, clockwise.
  virtual double get_angle() const;
  // Seconds.
  virtual double get_duration() const;
  std::string toString() override;
};

}  // namespace kite::input
