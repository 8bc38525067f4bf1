#pragma once

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// A cubic Bézier course through two control points, in power form (at its end up to the
// rounding of that form).
class CubicMotion : public Motion {
  VELLUM_CLASS(CubicMotion)
 public:
  void update(double elapsed) override;
  virtual vellum::core::Ref<CubicMotion> setMotion(double fromX, double fromY, double aX, double aY,
                                                   double bX, double bY, double toX, double toY,
                                                   double duration);

 protected:
  double _fromX = 0;
  double _fromY = 0;
  double _aX = 0;
  double _aY = 0;
  double _bX = 0;
  double _bY = 0;
  double _toX = 0;
  double _toY = 0;
};

}  // namespace kite::tweens::motion
