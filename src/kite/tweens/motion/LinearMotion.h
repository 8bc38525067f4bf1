#pragma once

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// A straight course. The object trails the motion's own position by one step but for the
// finishing step, in which it reaches the end.
class LinearMotion : public Motion {
  VELLUM_CLASS(LinearMotion)
 public:
  void update(double elapsed) override;
  // With useDuration false the value is a speed in world units per second.
  virtual vellum::core::Ref<LinearMotion> setMotion(double fromX, double fromY, double toX,
                                                    double toY, double durationOrSpeed,
                                                    bool useDuration = true);
  virtual double get_distance();

 protected:
  double _fromX = 0;
  double _fromY = 0;
  double _moveX = 0;
  double _moveY = 0;
  double _distance = -1;
};

}  // namespace kite::tweens::motion
