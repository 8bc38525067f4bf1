#pragma once

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// One full turn around a centre, clockwise (on screen) or not.
class CircularMotion : public Motion {
  VELLUM_CLASS(CircularMotion)
 public:
  // Radians.
  double angle = 0;

  void update(double elapsed) override;
  // The start angle in degrees; with useDuration false the value is a speed along the circle.
  virtual vellum::core::Ref<CircularMotion> setMotion(double centerX, double centerY, double radius,
                                                      double angle, bool clockwise,
                                                      double durationOrSpeed,
                                                      bool useDuration = true);
  virtual double get_circumference();

 protected:
  void place();

  double _centerX = 0;
  double _centerY = 0;
  double _radius = 0;
  double _angleStart = 0;
  // The signed sweep of one run: ±2π.
  double _angleFinish = 0;
};

}  // namespace kite::tweens::motion
