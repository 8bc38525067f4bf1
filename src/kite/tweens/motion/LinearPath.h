#pragma once

#include <vector>

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// Moves the object along straight segments through its points, each segment taking a share
// of the run in proportion to its length (constant speed under a linear ease). Unlike the
// single motions the object gets the new position in the same step. Points added after
// setMotion wait for the next setMotion.
class LinearPath : public Motion {
  VELLUM_CLASS(LinearPath)
 public:
  // The path's points, taken from the point pool and returned to it by destroy.
  std::vector<vellum::core::Ref<kite::math::KtPoint>> points;
  // Total length of the polyline.
  double distance = 0;

  void init(const vellum::core::Ref<TweenOptions>& options = nullptr);

  void destroy() override;
  void update(double elapsed) override;
  vellum::core::Ref<KtTween> start() override;
  // Measures, sets the duration (or the speed, with useDuration false) and starts.
  virtual vellum::core::Ref<LinearPath> setMotion(double durationOrSpeed, bool useDuration = true);
  virtual vellum::core::Ref<LinearPath> addPoint(double x = 0, double y = 0);
  // The point at index modulo the count; none for a negative remainder.
  virtual vellum::core::Ref<kite::math::KtPoint> getPoint(int32_t index = 0);
  virtual void updatePath();

  const std::vector<double>& get_pointD() const { return _pointD; }
  const std::vector<double>& get_pointT() const { return _pointT; }
  int32_t get_index() const { return _index; }

 protected:
  std::vector<double> _pointD;
  // Progress at which each measured point is reached; its length is the measured count.
  std::vector<double> _pointT;
  int32_t _index = 0;
  vellum::core::Ref<kite::math::KtPoint> _last;
  vellum::core::Ref<kite::math::KtPoint> _prevPoint;
  vellum::core::Ref<kite::math::KtPoint> _nextPoint;
};

}  // namespace kite::tweens::motion
