/*
 * Records drawing calls as a list of verbs beside a list of points, and later replays them as
 * straight lines. A move or line owns one point, a quadratic two, a cubic three and a close none,
 * so both lists must grow together for flatten to stay in step. Each drawing call opens a subpath
 * first when none is open, so a line or curve is never the first verb of a subpath. The shapes are
 * built from the same calls.
 */
#include "vellum/render/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellum::render {

namespace {

// A curve never needs more pieces than this; far beyond any visible detail.
constexpr int MAX_CURVE_PIECES = 1024;

// A deviation of 4 at tolerance 0.25 gives the root of 16, so 4 pieces. A straight curve has
// deviation 0 and takes one.
int pieces(double deviation, double tolerance) {
  // Uniform steps bound the chord error by deviation / n²; solve for n.
  double n = std::ceil(std::sqrt(deviation / tolerance));
  if (!(n >= 1)) return 1;  // also NaN
  return n > MAX_CURVE_PIECES ? MAX_CURVE_PIECES : static_cast<int>(n);
}

double norm(geom::Point p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

// The vectors keep their capacity, so a path cleared and drawn again need not allocate.
void Path::clear() {
  _verbs.clear();
  _points.clear();
  _pen = {};
  _start = {};
  _open = false;
}

void Path::moveTo(double x, double y) {
  // A move right after a move only shifts the start of the empty subpath.
  if (!_verbs.empty() && _verbs.back() == Verb::MOVE) {
    _points.back() = {x, y};
  } else {
    _verbs.push_back(Verb::MOVE);
    _points.push_back({x, y});
  }
  _pen = _start = {x, y};
  _open = true;
}

void Path::ensureOpen() {
  // After a close the pen lies on the old start, so the next line begins a new subpath there.
  if (!_open) moveTo(_pen.x, _pen.y);
}

void Path::lineTo(double x, double y) {
  ensureOpen();
  _verbs.push_back(Verb::LINE);
  _points.push_back({x, y});
  _pen = {x, y};
}

void Path::curveTo(double cx, double cy, double ax, double ay) {
  ensureOpen();
  _verbs.push_back(Verb::QUAD);
  _points.push_back({cx, cy});
  _points.push_back({ax, ay});
  _pen = {ax, ay};
}

void Path::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
  ensureOpen();
  _verbs.push_back(Verb::CUBIC);
  _points.push_back({c1x, c1y});
  _points.push_back({c2x, c2y});
  _points.push_back({ax, ay});
  _pen = {ax, ay};
}

void Path::close() {
  // A second close in a row adds no verb.
  if (!_open) return;
  _verbs.push_back(Verb::CLOSE);
  _pen = _start;
  _open = false;
}

void Path::addRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  close();
}

// Appends curves only: the pen must already stand at angle a0, or the first cubic starts from the
// wrong place. A quarter turn takes two pieces, a full one eight; the small amount subtracted
// before rounding up keeps a rounding error from adding another.
void Path::arcTo(double cx, double cy, double rx, double ry, double a0, double sweep) {
  // Cubic arcs of at most 45° keep within a millionth of the radius.
  int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 4) - 1e-9)));
  double step = sweep / n;
  // Length of the control handles along the tangent, for a unit circle; rx and ry then stretch it
  // to the ellipse.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  double a = a0;
  for (int i = 0; i < n; ++i) {
    double b = a + step;
    double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    cubicCurveTo(cx + rx * (ca - k * sa), cy + ry * (sa + k * ca), cx + rx * (cb + k * sb),
                 cy + ry * (sb - k * cb), cx + rx * cb, cy + ry * sb);
    a = b;
  }
}

void Path::addRoundRect(double x, double y, double w, double h, double ellipseWidth,
                        double ellipseHeight) {
  if (std::isnan(ellipseHeight)) ellipseHeight = ellipseWidth;
  // A negative size is turned round: x 20 with w -10 becomes x 10 with w 10. The radii below need
  // positive sides.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  double rx = std::min(std::abs(ellipseWidth) / 2, w / 2);
  double ry = std::min(std::abs(ellipseHeight) / 2, h / 2);
  // Written so that a NaN radius also ends in a plain rectangle.
  if (!(rx > 0) || !(ry > 0)) {
    addRect(x, y, w, h);
    return;
  }
  constexpr double Q = std::numbers::pi / 2;
  moveTo(x + rx, y);
  lineTo(x + w - rx, y);
  arcTo(x + w - rx, y + ry, rx, ry, -Q, Q);
  lineTo(x + w, y + h - ry);
  arcTo(x + w - rx, y + h - ry, rx, ry, 0, Q);
  lineTo(x + rx, y + h);
  arcTo(x + rx, y + h - ry, rx, ry, Q, Q);
  lineTo(x, y + ry);
  arcTo(x + rx, y + ry, rx, ry, 2 * Q, Q);
  close();
  // The outline started at x + rx, but the pen is left at the box's corner. The subpath is closed,
  // so this alters nothing already recorded.
  _pen = _start = {x, y};
}

void Path::addCircle(double cx, double cy, double radius) {
  addEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
  // Set again from the arguments, since the ellipse works its centre out of the box and may round.
  _pen = _start = {cx + radius, cy};
}

void Path::addEllipse(double x, double y, double w, double h) {
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  moveTo(cx + rx, cy);
  arcTo(cx, cy, rx, ry, 0, 2 * std::numbers::pi);
  close();
}

// Points are mapped before curves are cut; an affine map of a Bézier curve is the curve of its
// mapped points, so the piece count follows the mapped size.
void Path::flatten(const geom::Matrix& m, double tolerance, FlatPath& out) const {
  if (!(tolerance > 0)) tolerance = DEFAULT_FLATNESS;
  size_t pi = 0;
  geom::Point last;
  for (Verb v : _verbs) {
    switch (v) {
      case Verb::MOVE:
        last = m.transformPoint(_points[pi++]);
        out.moveTo(last);
        break;
      case Verb::LINE:
        last = m.transformPoint(_points[pi++]);
        out.lineTo(last);
        break;
      case Verb::QUAD: {
        geom::Point p0 = last, p1 = m.transformPoint(_points[pi]),
                    p2 = m.transformPoint(_points[pi + 1]);
        pi += 2;
        geom::Point dd{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
        int n = pieces(norm(dd) / 8, tolerance);
        for (int i = 1; i < n; ++i) {
          double t = double(i) / n, s = 1 - t;
          out.lineTo({s * s * p0.x + 2 * s * t * p1.x + t * t * p2.x,
                      s * s * p0.y + 2 * s * t * p1.y + t * t * p2.y});
        }
        // The end point is added as it is, not computed at t = 1, so the next segment starts
        // exactly there.
        out.lineTo(p2);
        last = p2;
        break;
      }
      case Verb::CUBIC: {
        geom::Point p0 = last, p1 = m.transformPoint(_points[pi]),
                    p2 = m.transformPoint(_points[pi + 1]), p3 = m.transformPoint(_points[pi + 2]);
        pi += 3;
        double d1 = norm({p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y});
        double d2 = norm({p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y});
        // A cubic's second derivative is at most 6 times the larger second difference, and the
        // chord error an eighth of that: 6 / 8 = 0.75.
        int n = pieces(0.75 * std::max(d1, d2), tolerance);
        for (int i = 1; i < n; ++i) {
          double t = double(i) / n, s = 1 - t;
          double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
          out.lineTo({b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                      b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y});
        }
        out.lineTo(p3);
        last = p3;
        break;
      }
      case Verb::CLOSE:
        // The last point needs no update: the next verb after a close is a move.
        out.close();
        break;
    }
  }
}

geom::Rectangle Path::controlBounds() const {
  if (_points.empty()) return {};
  // Starting from the first point, not from zero, keeps the origin out of the bounds. Curves stay
  // inside the hull of their control points, so the box may be larger than the drawn shape but not
  // smaller.
  double x0 = _points[0].x, x1 = x0, y0 = _points[0].y, y1 = y0;
  for (const auto& p : _points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vellum::render
