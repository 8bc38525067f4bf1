#include "vellum/render/StrokeExpander.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellum::render {

namespace {

using geom::Point;

// Points closer than this are one point: a segment this short has no direction.
constexpr double SAME_POINT = 1e-9;
constexpr int MAX_ARC_PIECES = 256;

Point add(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point sub(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point mul(Point a, double s) {
  return {a.x * s, a.y * s};
}
double dotp(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}
double crossp(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}
// The side every outline runs up first.
Point leftOf(Point d) {
  return {-d.y, d.x};
}
Point unit(Point a) {
  double l = std::sqrt(dotp(a, a));
  return {a.x / l, a.y / l};
}
bool samePoint(Point a, Point b) {
  return std::abs(a.x - b.x) <= SAME_POINT && std::abs(a.y - b.y) <= SAME_POINT;
}

}  // namespace

void StrokeExpander::expand(const FlatPath& line, double width, const StrokeStyle& style,
                            double tolerance, FlatPath& out) {
  _half = width / 2;
  if (!(_half > 0) || !std::isfinite(_half)) return;
  _tolerance = tolerance > 0 ? tolerance : DEFAULT_FLATNESS;
  _style = style;
  _style.miterLimit = std::clamp(std::isnan(style.miterLimit) ? 3.0 : style.miterLimit, 1.0, 255.0);
  const auto& all = line.points();
  for (const auto& c : line.contours()) {
    if (c.count < 2) continue;  // a lone move draws nothing
    _pts.clear();
    for (uint32_t i = 0; i < c.count; ++i) {
      Point p = all[c.first + i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (_pts.empty() || !samePoint(_pts.back(), p)) _pts.push_back(p);
    }
    if (_pts.empty()) continue;
    bool closed = c.closed || (_pts.size() >= 3 && samePoint(_pts.front(), _pts.back()));
    if (_pts.size() >= 2 && samePoint(_pts.front(), _pts.back())) _pts.pop_back();
    if (_pts.size() == 1) {
      dot(_pts[0], out);
      continue;
    }
    _rev.assign(_pts.rbegin(), _pts.rend());
    if (closed) {
      side(_pts, true, out);
      side(_rev, true, out);
    } else {
      Point d0 = unit(sub(_pts[1], _pts[0]));
      out.moveTo(add(_pts[0], mul(leftOf(d0), _half)));
      side(_pts, false, out);
      side(_rev, false, out);
      out.close();
    }
  }
}

void StrokeExpander::side(const std::vector<Point>& p, bool closed, FlatPath& out) {
  size_t n = p.size();
  _dirs.resize(n);
  for (size_t i = 0; i + 1 < n; ++i) _dirs[i] = unit(sub(p[i + 1], p[i]));
  _dirs[n - 1] = unit(sub(p[0], p[n - 1]));  // closing segment; unused when open
  if (closed) {
    out.moveTo(add(p[0], mul(leftOf(_dirs[n - 1]), _half)));
    for (size_t i = 0; i < n; ++i) join(p[i], _dirs[(i + n - 1) % n], _dirs[i], out);
    out.close();
    return;
  }
  out.lineTo(add(p[0], mul(leftOf(_dirs[0]), _half)));
  for (size_t i = 1; i + 1 < n; ++i) join(p[i], _dirs[i - 1], _dirs[i], out);
  out.lineTo(add(p[n - 1], mul(leftOf(_dirs[n - 2]), _half)));
  cap(p[n - 1], _dirs[n - 2], out);
}

void StrokeExpander::join(Point p, Point d1, Point d2, FlatPath& out) {
  Point n1 = leftOf(d1), n2 = leftOf(d2);
  Point a = add(p, mul(n1, _half)), b = add(p, mul(n2, _half));
  double cr = crossp(d1, d2), dt = dotp(d1, d2);
  out.lineTo(a);
  if (cr > 0) {
    // Inside of the turn: through the corner, so the two segments' quads both count.
    out.lineTo(p);
  } else if (cr == 0 && dt > 0) {
    // Straight on: a and b coincide.
  } else {
    double turn = std::atan2(cr, dt);  // negative, down to -π for a full reversal
    switch (_style.joints) {
      case LineJoin::ROUND:
        arc(p, std::atan2(n1.y, n1.x), turn, out);
        break;
      case LineJoin::BEVEL:
        break;
      case LineJoin::MITER: {
        // The miter's tip lies half / cos(turn / 2) from the corner along the bisector;
        // past miterLimit × thickness it is cut square to the bisector at that distance.
        Point m = add(n1, n2);
        double ml = std::sqrt(dotp(m, m));
        m = ml > 1e-12 ? mul(m, 1 / ml) : d1;
        double along = dotp(n1, m) * _half;  // distance of a from the corner on the bisector
        double limit = _style.miterLimit * 2 * _half;
        double tip = along > 1e-12 * _half ? _half * _half / along : INFINITY;
        if (tip <= limit) {
          out.lineTo(add(p, mul(m, tip)));
        } else {
          double t = (limit - along) / dotp(d1, m);
          out.lineTo(add(a, mul(d1, t)));
          out.lineTo(sub(b, mul(d2, t)));
        }
        break;
      }
    }
  }
  out.lineTo(b);
}

void StrokeExpander::cap(Point p, Point d, FlatPath& out) {
  Point n = leftOf(d);
  switch (_style.caps) {
    case LineCap::NONE:
      break;
    case LineCap::SQUARE:
      out.lineTo(add(p, add(mul(n, _half), mul(d, _half))));
      out.lineTo(add(p, sub(mul(d, _half), mul(n, _half))));
      break;
    case LineCap::ROUND:
      arc(p, std::atan2(n.y, n.x), -std::numbers::pi, out);
      break;
  }
}

void StrokeExpander::dot(Point p, FlatPath& out) {
  double h = _half;
  switch (_style.caps) {
    case LineCap::NONE:
      return;
    case LineCap::SQUARE:
      // Turning the same way as every other outline piece.
      out.moveTo({p.x + h, p.y + h});
      out.lineTo({p.x + h, p.y - h});
      out.lineTo({p.x - h, p.y - h});
      out.lineTo({p.x - h, p.y + h});
      break;
    case LineCap::ROUND:
      out.moveTo({p.x + h, p.y});
      arc(p, 0, -2 * std::numbers::pi, out);
      break;
  }
  out.close();
}

void StrokeExpander::arc(Point c, double a0, double sweep, FlatPath& out) {
  // Each piece's sagitta h·(1 − cos(step / 2)) stays within the tolerance.
  double ratio = 1 - _tolerance / _half;
  double step = ratio > -1 ? 2 * std::acos(std::max(ratio, -1.0)) : std::numbers::pi;
  step = std::min(step, std::numbers::pi / 2);
  int n = step > 0 ? static_cast<int>(std::ceil(std::abs(sweep) / step)) : MAX_ARC_PIECES;
  n = std::clamp(n, 1, MAX_ARC_PIECES);
  for (int k = 1; k < n; ++k) {
    double a = a0 + sweep * k / n;
    out.lineTo({c.x + _half * std::cos(a), c.y + _half * std::sin(a)});
  }
}

}  // namespace vellum::render
