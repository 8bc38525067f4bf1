#pragma once

#include <vector>

#include "kite/tweens/motion/Motion.h"

namespace kite::tweens::motion {

// Moves the object along quadratic Bézier curves: the points are anchor, control, anchor, …
// anchor. Each curve takes a share of the run in proportion to its length; within a curve
// the progress drives the curve parameter directly. The object gets the new position in the
// same step. Points added after setMotion wait for the next setMotion.
class QuadPath : public Motion {
  VELLUM_CLASS(QuadPath)
 public:
  void init(const vellum::core::Ref<TweenOptions>& options = nullptr);

  void destroy() override;
  void update(double elapsed) override;
  vellum::core::Ref<KtTween> start() override;
  virtual vellum::core::Ref<QuadPath> setMotion(double durationOrSpeed, bool useDuration = true);
  virtual vellum::core::Ref<QuadPath> addPoint(double x = 0, double y = 0);
  virtual vellum::core::Ref<kite::math::KtPoint> getPoint(int32_t index = 0);
  virtual void updatePath();
  virtual double getCurveLength(const vellum::core::Ref<kite::math::KtPoint>& start,
                                const vellum::core::Ref<kite::math::KtPoint>& control,
                                const vellum::core::Ref<kite::math::KtPoint>& end);

  double get_distance() const { return _distance; }
  int32_t get_numSegs() const { return _numSegs; }
  const std::vector<double>& get_curveT() const { return _curveT; }
  const std::vector<double>& get_curveD() const { return _curveD; }

 protected:
  std::vector<vellum::core::Ref<kite::math::KtPoint>> _points;
  double _distance = 0;
  int32_t _index = 0;
  int32_t _numSegs = 0;
  bool _updateCurve = true;
  std::vector<double> _curveD;
  std::vector<double> _curveT;
  vellum::core::Ref<kite::math::KtPoint> _a;
  vellum::core::Ref<kite::math::KtPoint> _b;
  vellum::core::Ref<kite::math::KtPoint> _c;
};

}  // namespace kite::tweens::motion
