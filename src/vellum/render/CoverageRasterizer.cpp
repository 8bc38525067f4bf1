/*
 * Turns directed edges into coverage spans in two phases. addLine cuts an edge to the clip,
 * clippedLine splits it by row, rowLine splits each piece by column, and addCell links the results
 * into that row's list. sweep then sorts each list, sums it from left to right and hands the spans
 * to the sink. reset has to come before the first edge, since it sizes the row table to the clip;
 * sweep leaves the object empty for another shape under the same clip.
 */
#include "vellum/render/CoverageRasterizer.h"

#include <algorithm>
#include <cmath>

#include "vellum/render/PixelMath.h"

namespace vellum::render {

namespace {

// Rows are short lists; insertion sort beats the general sort below this size.
constexpr size_t SMALL_ROW = 24;

}  // namespace

// With an unchanged row count only the rows between _minRow and _maxRow are cleared, as addCell
// widens that range for every cell it links. After a sweep the range is empty and the loop does
// nothing.
void CoverageRasterizer::reset(const PixelBox& clip) {
  size_t rows = clip.empty() ? 0 : static_cast<size_t>(clip.height());
  if (_rowHeads.size() != rows) {
    _rowHeads.assign(rows, -1);
  } else {
    for (int32_t r = _minRow; r <= _maxRow; ++r) _rowHeads[static_cast<size_t>(r)] = -1;
  }
  _clip = clip.empty() ? PixelBox{} : clip;
  _cells.clear();
  _minRow = INT32_MAX;
  _maxRow = -1;
  _lastX = INT32_MIN;
  _lastRow = -1;
}

void CoverageRasterizer::addPath(const FlatPath& path) {
  const auto& pts = path.points();
  for (const auto& c : path.contours()) {
    if (c.count < 2) continue;
    const geom::Point* p = pts.data() + c.first;
    for (uint32_t i = 0; i + 1 < c.count; ++i) addLine(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
    addLine(p[c.count - 1].x, p[c.count - 1].y, p[0].x, p[0].y);
  }
}

void CoverageRasterizer::addLine(double x0, double y0, double x1, double y1) {
  if (_clip.empty() || y0 == y1) return;
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
  const double top = _clip.y0, bottom = _clip.y1, left = _clip.x0, right = _clip.x1;
  if ((y0 <= top && y1 <= top) || (y0 >= bottom && y1 >= bottom)) return;
  // Rows outside the clip need nothing from the edge: cut it to the clip's rows.
  double slope = (x1 - x0) / (y1 - y0);
  // Moving an end along the slope keeps it on the same line: from (0, -2) to (4, 2) with top 0,
  // the slope is 1 and the start becomes (2, 0).
  if (y0 < top) x0 += (top - y0) * slope, y0 = top;
  if (y0 > bottom) x0 += (bottom - y0) * slope, y0 = bottom;
  if (y1 < top) x1 += (top - y1) * slope, y1 = top;
  if (y1 > bottom) x1 += (bottom - y1) * slope, y1 = bottom;
  // Coverage flows rightwards: what lies right of the clip changes no pixel in it, and what
  // lies left of it still counts for the winding, as an edge along the clip's left side.
  if (x0 >= right && x1 >= right) return;
  if (x0 <= left && x1 <= left) {
    clippedLine(left, y0, left, y1);
    return;
  }
  if ((x0 < left) != (x1 < left)) {
    double ym = y0 + (left - x0) * (y1 - y0) / (x1 - x0);
    if (x0 < left) {
      clippedLine(left, y0, left, ym);
      x0 = left, y0 = ym;
    } else {
      clippedLine(left, ym, left, y1);
      x1 = left, y1 = ym;
    }
  }
  // The part beyond the right side is dropped; sweep carries the winding on to the clip's right
  // edge instead.
  if ((x0 > right) != (x1 > right)) {
    double ym = y0 + (right - x0) * (y1 - y0) / (x1 - x0);
    if (x0 > right) {
      x0 = right, y0 = ym;
    } else {
      x1 = right, y1 = ym;
    }
  }
  clippedLine(x0, y0, x1, y1);
}

void CoverageRasterizer::clippedLine(double x0, double y0, double x1, double y1) {
  if (y0 == y1) return;
  double dir = 1;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dir = -1;
  }
  const double left = _clip.x0, right = _clip.x1;
  double dxdy = (x1 - x0) / (y1 - y0);
  // y0 and y1 lie within the clip's rows, so these conversions cannot overflow.
  int32_t r0 = floorToInt(y0);
  // The last row is the one the edge ends in: y from 1.25 to 3 visits rows 1 and 2, with no empty
  // row 3.
  int32_t r1 = ceilToInt(y1) - 1;
  for (int32_t r = r0; r <= r1; ++r) {
    double ya = r == r0 ? y0 : r;
    double yb = r == r1 ? y1 : r + 1.0;
    double xa = r == r0 ? x0 : x0 + (ya - y0) * dxdy;
    double xb = r == r1 ? x1 : x0 + (yb - y0) * dxdy;
    // Rounding can push an interpolated x past the sides; the clamp keeps cells within the columns
    // that sweep has room for.
    rowLine(r - _clip.y0, std::clamp(xa, left, right), ya, std::clamp(xb, left, right), yb, dir);
  }
}

void CoverageRasterizer::rowLine(int32_t row, double xa, double ya, double xb, double yb,
                                 double dir) {
  double dy = yb - ya;
  if (!(dy > 0)) return;
  int32_t ca = floorToInt(xa);
  int32_t cb = floorToInt(xb);
  if (ca == cb) {
    addCell(ca, row, dir * dy, dir * dy * ((xa + xb) * 0.5 - ca));
    return;
  }
  double dydx = dy / (xb - xa);
  double xp = xa, yp = ya;
  int32_t step = xa < xb ? 1 : -1;
  // From x 2.5 to 4.5 over one full row, cells 2, 3 and 4 get heights 0.25, 0.5 and 0.25 and areas
  // 0.1875, 0.25 and 0.0625. The last cell ends on yb itself, not on an interpolated value, so the
  // heights add up to dy.
  for (int32_t c = ca;; c += step) {
    bool last = c == cb;
    double xn = last ? xb : (step > 0 ? c + 1.0 : double(c));
    double yn = last ? yb : ya + (xn - xa) * dydx;
    double h = yn - yp;
    if (h != 0) addCell(c, row, dir * h, dir * h * ((xp + xn) * 0.5 - c));
    if (last) break;
    xp = xn, yp = yn;
  }
}

// Only the cell added last is merged, so a row's list may hold several cells for one column,
// unsorted; sweep sorts and adds them.
void CoverageRasterizer::addCell(int32_t x, int32_t row, double cover, double area) {
  if (x >= _clip.x1) return;
  if (x == _lastX && row == _lastRow) {
    Cell& c = _cells.back();
    c.cover += static_cast<float>(cover);
    c.area += static_cast<float>(area);
    return;
  }
  auto& head = _rowHeads[static_cast<size_t>(row)];
  _cells.push_back({x, static_cast<float>(cover), static_cast<float>(area), head});
  head = static_cast<int32_t>(_cells.size() - 1);
  _lastX = x, _lastRow = row;
  _minRow = std::min(_minRow, row);
  _maxRow = std::max(_maxRow, row);
}

void CoverageRasterizer::sweep(FillRule rule, double alpha, SpanSink& sink) {
  if (!(alpha > 0) || _cells.empty()) {
    reset(_clip);
    return;
  }
  const double scale = 255.0 * std::min(alpha, 1.0);
  const bool evenOdd = rule == FillRule::EVEN_ODD;
  // Winding 1.25 gives 0.75 under even-odd and 1 under non-zero. Adding 0.5 rounds to nearest:
  // half coverage at full alpha is 127.5 + 0.5, so 128.
  auto fold = [&](double v) -> uint8_t {
    double a = std::fabs(v);
    if (evenOdd) {
      a = std::fmod(a, 2.0);
      if (a > 1) a = 2 - a;
    } else if (a > 1) {
      a = 1;
    }
    double s = a * scale + 0.5;
    return s >= 255 ? 255 : static_cast<uint8_t>(s);
  };
  // A row has at most one distinct cell per column, so the covers never outgrow this.
  _covers.resize(static_cast<size_t>(_clip.width()));
  const int32_t right = _clip.x1;
  for (int32_t row = _minRow; row <= _maxRow; ++row) {
    int32_t& head = _rowHeads[static_cast<size_t>(row)];
    if (head < 0) continue;
    _rowCells.clear();
    for (int32_t i = head; i >= 0; i = _cells[static_cast<size_t>(i)].next)
      _rowCells.push_back(_cells[static_cast<size_t>(i)]);
    head = -1;
    auto byX = [](const Cell& a, const Cell& b) { return a.x < b.x; };
    if (_rowCells.size() <= SMALL_ROW) {
      for (size_t i = 1; i < _rowCells.size(); ++i) {
        Cell c = _rowCells[i];
        size_t j = i;
        for (; j > 0 && _rowCells[j - 1].x > c.x; --j) _rowCells[j] = _rowCells[j - 1];
        _rowCells[j] = c;
      }
    } else {
      std::sort(_rowCells.begin(), _rowCells.end(), byX);
    }
    _spans.clear();
    size_t coverPos = 0;
    double acc = 0;
    int32_t nextX = INT32_MIN;
    // A shape from x 2 to 5 over a full row has cover 1 in cell 2 and -1 in cell 5: pixel 2
    // becomes a one-pixel span, 3 and 4 a run taken from the running sum, and cell 5 folds to 0.
    for (size_t i = 0; i < _rowCells.size();) {
      int32_t x = _rowCells[i].x;
      double cover = 0, area = 0;
      for (; i < _rowCells.size() && _rowCells[i].x == x; ++i)
        cover += _rowCells[i].cover, area += _rowCells[i].area;
      if (nextX != INT32_MIN && x > nextX) {
        if (uint8_t c = fold(acc)) _spans.push_back({nextX, x - nextX, nullptr, c});
      }
      if (uint8_t c = fold(acc + cover - area)) {
        Span* back = _spans.empty() ? nullptr : &_spans.back();
        if (back && back->covers && back->x + back->len == x) {
          ++back->len;
        } else {
          // Spans point into _covers, which must not be resized while they are in use. The next
          // row overwrites the same bytes, so a sink has to use them within the call.
          _spans.push_back({x, 1, &_covers[coverPos], 0});
        }
        _covers[coverPos++] = c;
      }
      acc += cover;
      nextX = x + 1;
    }
    if (nextX < right) {
      if (uint8_t c = fold(acc)) _spans.push_back({nextX, right - nextX, nullptr, c});
    }
    if (!_spans.empty())
      sink.row(row + _clip.y0, _spans.data(), static_cast<int32_t>(_spans.size()));
  }
  _cells.clear();
  _minRow = INT32_MAX;
  _maxRow = -1;
  _lastX = INT32_MIN;
  _lastRow = -1;
}

}  // namespace vellum::render
