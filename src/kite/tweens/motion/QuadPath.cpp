/*
 * Runs one progress value over a chain of quadratic curves that share their anchors. addPoint
 * collects points and marks the table stale; setMotion has updatePath measure the curves and
 * rebuild the table of segment starts before it derives the duration and starts. Each update finds
 * the segment that holds the progress, rescales the progress to that segment and evaluates its
 * curve. The segment index is kept between updates, so start() has to reset it.
 */
#include "kite/tweens/motion/QuadPath.h"

#include "kite/math/KtPoint.h"
#include "kite/tweens/motion/QuadMotion.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::Ref;

void QuadPath::init(const Ref<TweenOptions>& options) {
  Motion::init(options);
  _points.clear();
  _curveD.clear();
  _curveT.clear();
}

void QuadPath::destroy() {
  Motion::destroy();
  for (const auto& p : _points) KtDestroyUtil::put(p);
  _a = KtDestroyUtil::put(_a);
  _b = KtDestroyUtil::put(_b);
  _c = KtDestroyUtil::put(_c);
}

Ref<KtTween> QuadPath::start() {
  _index = backward ? _numSegs - 1 : 0;
  return Motion::start();
}

void QuadPath::update(double elapsed) {
  Motion::update(elapsed);
  // Segment k reads entries k and k + 1 of the table, so it needs one entry more than there are
  // segments. Until updatePath has built it, the object stays where it is.
  if (_numSegs < 1 || static_cast<int32_t>(_curveT.size()) <= _numSegs) return;
  const double p = scale;
  if (_index > _numSegs - 1) _index = _numSegs - 1;
  if (_index < 0) _index = 0;
  double s0, s1;
  if (!backward) {
    if (_index < _numSegs - 1) {
      // With curve lengths 30 and 10 the table is 0, 0.75, 1. Progress 0.9 passes 0.75, so the
      // index becomes 1 and u is (0.9 − 0.75) / 0.25 = 0.6.
      while (p > _curveT[static_cast<size_t>(_index) + 1]) {
        if (++_index == _numSegs - 1) break;
      }
    }
    const size_t k = static_cast<size_t>(_index);
    s0 = _curveT[k];
    s1 = _curveT[k + 1];
    _a = _points[2 * k];
    _b = _points[2 * k + 1];
    _c = _points[2 * k + 2];
  } else {
    if (_index > 0) {
      while (p < _curveT[static_cast<size_t>(_index)]) {
        if (--_index == 0) break;
      }
    }
    const size_t k = static_cast<size_t>(_index);
    // Backward, both the bounds and the anchors swap, so u still grows from 0 to 1 in the
    // direction of travel. In the same table 0.9 gives (0.9 − 1) / (0.75 − 1) = 0.4.
    s0 = _curveT[k + 1];
    s1 = _curveT[k];
    _a = _points[2 * k + 2];
    _b = _points[2 * k + 1];
    _c = _points[2 * k];
  }
  // A curve of length 0 has no progress of its own: its first anchor.
  const double u = s1 == s0 ? 0 : (p - s0) / (s1 - s0), v = 1 - u;
  x = _a->x * v * v + _b->x * 2 * v * u + _c->x * u * u;
  y = _a->y * v * v + _b->y * 2 * v * u + _c->y * u * u;
  postUpdate();
}

Ref<QuadPath> QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
  updatePath();
  duration = durationOf(durationOrSpeed, useDuration, _distance);
  start();
  return self<QuadPath>();
}

Ref<QuadPath> QuadPath::addPoint(double x_, double y_) {
  _updateCurve = true;
  _points.push_back(KtPoint::get(x_, y_));
  return self<QuadPath>();
}

Ref<KtPoint> QuadPath::getPoint(int32_t index) {
  if (_points.empty()) throw vellum::core::Error("No points have been added to the path yet.");
  // An index past the end wraps: with 5 points, 7 gives point 2. The remainder keeps the sign of
  // the index, so −1 gives null while −5 gives point 0.
  const int32_t at = index % static_cast<int32_t>(_points.size());
  if (at < 0) return nullptr;
  return _points[static_cast<size_t>(at)];
}

void QuadPath::updatePath() {
  const size_t count = _points.size();
  if (count % 2 == 0 || count < 3)
    throw vellum::core::Error(
        "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
  if (!_updateCurve) return;
  _updateCurve = false;
  _distance = 0;
  _numSegs = static_cast<int32_t>((count - 1) / 2);
  const size_t segs = static_cast<size_t>(_numSegs);
  _curveD.resize(segs);
  for (size_t k = 0; k < segs; ++k) {
    _curveD[k] = getCurveLength(_points[2 * k], _points[2 * k + 1], _points[2 * k + 2]);
    _distance += _curveD[k];
  }
  // Entry k is where segment k begins; the last is 1 exactly.
  _curveT.assign(segs + 1, 0);
  double d = 0;
  for (size_t k = 0; k < segs; ++k) {
    d += _curveD[k];
    // A course of length 0 stays on its first anchor.
    _curveT[k + 1] = _distance == 0 ? 0 : d / _distance;
  }
  // The running sum may miss 1 by rounding, so the end is set outright.
  _curveT[segs] = 1;
}

double QuadPath::getCurveLength(const Ref<KtPoint>& start, const Ref<KtPoint>& control,
                                const Ref<KtPoint>& end) {
  return QuadMotion::curveLength(start->x, start->y, control->x, control->y, end->x, end->y);
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::QuadPath, "kite.tweens.motion.QuadPath",
                    kite::tweens::motion::Motion) {}
