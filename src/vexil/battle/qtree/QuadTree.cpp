#include "vexil/battle/qtree/QuadTree.h"

#include <cmath>

#include "vellum/display/BitmapData.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::qtree {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// The box tests of the tree's inner loops, written out: the same comparisons as AABB's own,
// without a virtual call per node and point.
inline bool contains(const AABB& box, double x, double y) {
  return box.center_x - box.halfSize_x <= x && x <= box.center_x + box.halfSize_x &&
         box.center_y - box.halfSize_y <= y && y <= box.center_y + box.halfSize_y;
}

inline bool intersects(const AABB& box, const AABB& other) {
  return !(std::abs(box.center_x - other.center_x) > box.halfSize_x + other.halfSize_x) &&
         !(std::abs(box.center_y - other.center_y) > box.halfSize_y + other.halfSize_y);
}

}  // namespace

void QuadTree::init(const Ref<AABB>& box) {
  bounds = box ? box : make<AABB>(0.0, 0.0, 1.0, 1.0);
}

int32_t QuadTree::vectorSize(const Points& slots) {
  int32_t n = static_cast<int32_t>(slots.size());
  while (n > 0 && !slots[static_cast<size_t>(n - 1)]) --n;
  return n;
}

bool QuadTree::insert(const Ref<XY>& point) {
  if (!contains(*bounds, point->x, point->y)) return false;
  int32_t n = vectorSize(points);
  if (n < QT_NODE_CAPACITY) {
    points[static_cast<size_t>(n)] = point;
    return true;
  }
  if (_depth >= MAX_DEPTH) {
    _overflow.push_back(point);
    return true;
  }
  if (!nw) subdivide();
  if (nw->insert(point)) return true;
  if (ne->insert(point)) return true;
  if (sw->insert(point)) return true;
  if (se->insert(point)) return true;
  return false;
}

Ref<QuadTree> QuadTree::child(double cx, double cy, double hx, double hy) {
  auto node = make<QuadTree>(make<AABB>(cx, cy, hx, hy));
  node->_depth = _depth + 1;
  return node;
}

void QuadTree::subdivide() {
  double cx = bounds->center_x;
  double cy = bounds->center_y;
  double hx = bounds->halfSize_x * 0.5;
  double hy = bounds->halfSize_y * 0.5;
  nw = child(cx - hx, cy - hy, hx, hy);
  ne = child(cx + hx, cy - hy, hx, hy);
  sw = child(cx - hx, cy + hy, hx, hy);
  se = child(cx + hx, cy + hy, hx, hy);
}

QuadTree::Results QuadTree::queryRange(const AABB& range, int32_t kind, Results result) {
  if (!result) result = std::make_shared<std::vector<Ref<XY>>>();
  queryInto(range, kind, *result);
  return result;
}

void QuadTree::take(const Ref<XY>& point, int32_t kind, const AABB& range,
                    std::vector<Ref<XY>>& out) const {
  if (kind != -1 && point->_int != kind) return;
  if (contains(range, point->x, point->y)) out.push_back(point);
}

void QuadTree::queryInto(const AABB& range, int32_t kind, std::vector<Ref<XY>>& out) {
  if (!intersects(*bounds, range)) return;
  int32_t n = vectorSize(points);
  for (int32_t j = 0; j < n; ++j) {
    const auto& point = points[static_cast<size_t>(j)];
    if (point) take(point, kind, range, out);
  }
  for (const auto& point : _overflow) take(point, kind, range, out);
  if (!nw) return;
  nw->queryInto(range, kind, out);
  ne->queryInto(range, kind, out);
  sw->queryInto(range, kind, out);
  se->queryInto(range, kind, out);
}

namespace {

uint32_t pointColor(int32_t kind) {
  if (kind == QuadTree::DEFENDER) return 0xFF00FFFF;
  if (kind == QuadTree::ENEMY) return 0xFFFF0000;
  return 0xFFFFFFFF;
}

void plot(vellum::display::BitmapData& bitmap, const XY& point, double scale) {
  bitmap.setPixel(Conventions::toInt(point.x * scale), Conventions::toInt(point.y * scale),
                  pointColor(point._int));
}

}  // namespace

void QuadTree::draw(vellum::display::BitmapData& bitmap, uint32_t lineColor, uint32_t fillColor,
                    double scale, int32_t depth) {
  if (!rect) rect = std::make_shared<vellum::geom::Rectangle>();
  double x = bounds->center_x * scale;
  double y = bounds->center_y * scale;
  double w = bounds->halfSize_x * scale;
  double h = bounds->halfSize_y * scale;
  *rect = vellum::geom::Rectangle(x - w, y - h, 2 * w, 2 * h);
  bitmap.fillRect(*rect, lineColor);
  // The root has a frame on all four sides; a deeper node shares its right and bottom line with
  // its parent's.
  double shrink = depth == 0 ? 2 : 1;
  *rect = vellum::geom::Rectangle(rect->x + 1, rect->y + 1, rect->width - shrink,
                                  rect->height - shrink);
  bitmap.fillRect(*rect, fillColor);
  if (nw) {
    nw->draw(bitmap, lineColor, fillColor, scale, depth + 1);
    ne->draw(bitmap, lineColor, fillColor, scale, depth + 1);
    sw->draw(bitmap, lineColor, fillColor, scale, depth + 1);
    se->draw(bitmap, lineColor, fillColor, scale, depth + 1);
  }
  for (const auto& point : points)
    if (point) plot(bitmap, *point, scale);
  for (const auto& point : _overflow) plot(bitmap, *point, scale);
}

void QuadTree::destroy() {
  if (nw) {
    nw->destroy();
    nw = nullptr;
    ne->destroy();
    ne = nullptr;
    sw->destroy();
    sw = nullptr;
    se->destroy();
    se = nullptr;
  }
  points.fill(nullptr);
  _overflow.clear();
  bounds = nullptr;
}

}  // namespace com::corvanta::vexil::qtree
