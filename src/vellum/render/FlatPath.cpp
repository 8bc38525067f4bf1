/*
 * Collects straight-edged contours in one shared point list, where each contour is a start index
 * and a count, and only the last one can grow.
 */
#include "vellum/render/FlatPath.h"

#include <algorithm>

namespace vellum::render {

void FlatPath::moveTo(geom::Point p) {
  if (!_contours.empty() && _contours.back().count == 1) {
    _points.back() = p;
    _contours.back().closed = false;
    return;
  }
  _contours.push_back({static_cast<uint32_t>(_points.size()), 1, false});
  _points.push_back(p);
}

void FlatPath::lineTo(geom::Point p) {
  // After close, a further point starts a new contour at p itself, not at the closed contour's
  // first point.
  if (_contours.empty() || _contours.back().closed) {
    moveTo(p);
    return;
  }
  _points.push_back(p);
  ++_contours.back().count;
}

// Only sets the mark; the start point is not repeated.
void FlatPath::close() {
  if (!_contours.empty()) _contours.back().closed = true;
}

geom::Rectangle FlatPath::bounds() const {
  if (_points.empty()) return {};
  double x0 = _points[0].x, x1 = x0, y0 = _points[0].y, y1 = y0;
  for (const auto& p : _points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void FlatPath::transform(const geom::Matrix& m) {
  for (auto& p : _points) p = m.transformPoint(p);
}

}  // namespace vellum::render
