#pragma once

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// A quadratic Bézier course through one control point.
class QuadMotion : public Motion {
  VELLUM_CLASS(QuadMotion)
 public:
  // The closed-form length of a quadratic Bézier curve. A straight course, where the closed
  // form is not finite, gets its length along the line.
  static double curveLength(double fromX, double fromY, double controlX, double controlY,
                            double toX, double toY);

  void update(double elapsed) override;
  // With useDuration false the value is a speed along the whole curve.
  virtual vellum::core::Ref<QuadMotion> setMotion(double fromX, double fromY, double controlX,
                                                  double controlY, double toX, double toY,
                                                  double durationOrSpeed, bool useDuration = true);
  // The length from the current position to the end over the same control point; measured
  // afresh on every read.
  virtual double get_distance();

 protected:
  double _distance = -1;
  double _fromX = 0;
  double _fromY = 0;
  double _controlX = 0;
  double _controlY = 0;
  double _toX = 0;
  double _toY = 0;
};

}  // namespace kite::tweens::motion
