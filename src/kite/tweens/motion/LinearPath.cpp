/*
 * Moves an object along a polyline at a progress shared out by segment length. Adding points
 * accumulates running distances, setMotion turns them into progress marks from 0 to 1, and start
 * picks the end to begin from. Each update then finds the segment holding the current progress and
 * interpolates inside it.
 */
#include "kite/tweens/motion/LinearPath.h"

#include <cmath>

#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::tweens::motion {

using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::Ref;

void LinearPath::init(const Ref<TweenOptions>& options) {
  Motion::init(options);
  points.clear();
  // The first point lies at distance 0, so addPoint records a distance only from the second point
  // on.
  _pointD = {0};
  _pointT = {0};
}

void LinearPath::destroy() {
  Motion::destroy();
  for (const auto& p : points) KtDestroyUtil::put(p);
  _last = KtDestroyUtil::put(_last);
  _prevPoint = KtDestroyUtil::put(_prevPoint);
  _nextPoint = KtDestroyUtil::put(_nextPoint);
}

Ref<KtTween> LinearPath::start() {
  _index = backward ? static_cast<int32_t>(_pointT.size()) - 1 : 0;
  return Motion::start();
}

void LinearPath::update(double elapsed) {
  Motion::update(elapsed);
  // Only the points measured by the last setMotion take part.
  const int32_t count = static_cast<int32_t>(_pointT.size());
  // Fewer than two marks make no segment, and a shorter point list would be indexed out of range.
  if (count < 2 || static_cast<int32_t>(points.size()) < count) return;
  const double p = scale;
  int32_t next;
  if (!backward) {
    if (_index > count - 2) _index = count - 2;
    if (_index < count - 1) {
      // A loop, as one step may pass several short segments. Progress beyond the last mark stays
      // on the last segment and extrapolates along it.
      while (p > _pointT[_index + 1]) {
        if (++_index >= count - 1) {
          _index = count - 2;
          break;
        }
      }
    }
    next = _index + 1;
  } else {
    if (_index < 1) _index = 1;
    if (_index > 0) {
      while (p < _pointT[_index - 1]) {
        if (--_index <= 0) {
          _index = 1;
          break;
        }
      }
    }
    next = _index - 1;
  }
  const double s0 = _pointT[_index], s1 = _pointT[next];
  // A segment of length 0 has no progress of its own: its first point.
  const double u = s1 == s0 ? 0 : (p - s0) / (s1 - s0);
  _prevPoint = points[_index];
  _nextPoint = points[next];
  x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * u;
  y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * u;
  postUpdate();
}

Ref<LinearPath> LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
  // Must precede start, which takes the backward starting index from the number of marks.
  updatePath();
  duration = durationOf(durationOrSpeed, useDuration, distance);
  start();
  return self<LinearPath>();
}

Ref<LinearPath> LinearPath::addPoint(double x_, double y_) {
  if (_last) {
    distance += std::sqrt((x_ - _last->x) * (x_ - _last->x) + (y_ - _last->y) * (y_ - _last->y));
    const size_t k = points.size();
    if (_pointD.size() <= k) _pointD.resize(k + 1);
    _pointD[k] = distance;
  }
  _last = KtPoint::get(x_, y_);
  points.push_back(_last);
  return self<LinearPath>();
}

Ref<KtPoint> LinearPath::getPoint(int32_t index) {
  if (points.empty()) throw vellum::core::Error("No points have been added to the path yet.");
  // The remainder keeps the sign of the index: with three points, 4 gives the second point, -3 the
  // first and -1 none.
  const int32_t at = index % static_cast<int32_t>(points.size());
  if (at < 0) return nullptr;
  return points[static_cast<size_t>(at)];
}

void LinearPath::updatePath() {
  if (points.size() < 2)
    throw vellum::core::Error("A LinearPath must have at least 2 points to operate.");
  // Equal lengths mean no point was added since the last measurement, because addPoint extends
  // only the distances. Distances 0, 5 and 10 become marks 0, 0.5 and 1.
  if (_pointD.size() == _pointT.size()) return;
  _pointT.resize(points.size());
  for (size_t k = 0; k < points.size(); ++k)
    // A path of length 0 stays on its first point.
    _pointT[k] = distance == 0 ? 0 : _pointD[k] / distance;
}

}  // namespace kite::tweens::motion

VELLUM_DEFINE_CLASS(kite::tweens::motion::LinearPath, "kite.tweens.motion.LinearPath",
                    kite::tweens::motion::Motion) {
  c.field("distance", &kite::tweens::motion::LinearPath::distance);
}
