#include "vexil/battle/qtree/QuadTree.h"

#include <algorithm>

#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil::qtree {

using vellum::core::make;
using vellum::core::Ref;

namespace {

// The box tests of the tree's inner loops, written out: the same comparisons as AABB's own,
// without a virtual call per node and point.
inline bool contains(const QuadTree::Node& box, double x, double y) {
  return box.center_x - box.halfSize_x <= x && x <= box.center_x + box.halfSize_x &&
         box.center_y - box.halfSize_y <= y && y <= box.center_y + box.halfSize_y;
}

inline bool contains(const AABB& box, double x, double y) {
  return box.center_x - box.halfSize_x <= x && x <= box.center_x + box.halfSize_x &&
         box.center_y - box.halfSize_y <= y && y <= box.center_y + box.halfSize_y;
}

// Whether the range could hold a point of the node's subtree; the same inclusive comparisons
// as `contains`, so no point the range contains is passed over.
inline bool reaches(const QuadTree::Node& node, const AABB& range) {
  return range.center_x - range.halfSize_x <= node.maxX &&
         node.minX <= range.center_x + range.halfSize_x &&
         range.center_y - range.halfSize_y <= node.maxY &&
         node.minY <= range.center_y + range.halfSize_y;
}

// Widens the node's point box and kinds by a point it or its subtree took.
inline void cover(QuadTree::Node& node, const XY& point) {
  if (node.kinds == 0) {
    node.minX = node.maxX = point.x;
    node.minY = node.maxY = point.y;
  } else {
    node.minX = std::min(node.minX, point.x);
    node.maxX = std::max(node.maxX, point.x);
    node.minY = std::min(node.minY, point.y);
    node.maxY = std::max(node.maxY, point.y);
  }
  node.kinds |= QuadTree::kindBit(point._int);
}

inline void take(const XY& point, int32_t kind, const AABB& range, std::vector<XY>& out) {
  if (kind != -1 && point._int != kind) return;
  if (contains(range, point.x, point.y)) out.push_back(point);
}

}  // namespace

void QuadTree::init(const Ref<AABB>& box) {
  bounds = box ? box : make<AABB>(0.0, 0.0, 1.0, 1.0);
  reset(bounds->center_x, bounds->center_y, bounds->halfSize_x, bounds->halfSize_y);
}

void QuadTree::reset(double cx, double cy, double hx, double hy) {
  if (!bounds) bounds = make<AABB>(cx, cy, hx, hy);
  bounds->center_x = cx;
  bounds->center_y = cy;
  bounds->halfSize_x = hx;
  bounds->halfSize_y = hy;
  _nodes.clear();
  _overflow.clear();
  _overflowNext.clear();
  _lastNode = -1;
  Node root;
  root.center_x = cx;
  root.center_y = cy;
  root.halfSize_x = hx;
  root.halfSize_y = hy;
  _nodes.push_back(root);
}

bool QuadTree::insert(const XY& point) {
  if (_nodes.empty()) return false;
  // Should the shortcut fail (no child below takes the point, which only rounding in the
  // halved boxes could cause), the walk from the root takes it as it always would.
  const bool same = _lastNode >= 0 && point.x == _last.x && point.y == _last.y &&
                    point._int == _last._int;
  if (!(same && insertAt(_lastNode, point)) && !insertAt(0, point)) {
    _lastNode = -1;
    return false;
  }
  _last = point;
  return true;
}

bool QuadTree::insertAt(int32_t index, const XY& point) {
  // The usual case without recursion: down through full nodes, each time into the first child
  // that holds the point (the order the recursive search tries them), then the boxes above
  // widened once the point is placed. Only where no child holds it (rounding in the halved
  // boxes) does the recursive search below take over, which tries the same children in the
  // same order, so the tree comes out the same either way.
  if (!contains(_nodes[static_cast<size_t>(index)], point.x, point.y)) return false;
  int32_t path[MAX_DEPTH + 2];
  int32_t depth = 0;
  int32_t at = index;
  for (;;) {
    Node& node = _nodes[static_cast<size_t>(at)];
    if (node.count < QT_NODE_CAPACITY || node.depth >= MAX_DEPTH ||
        depth >= MAX_DEPTH + 1)
      break;
    if (node.children < 0) subdivide(at);
    const int32_t first = _nodes[static_cast<size_t>(at)].children;
    int32_t next = -1;
    for (int32_t q = 0; q < 4 && next < 0; ++q)
      if (contains(_nodes[static_cast<size_t>(first + q)], point.x, point.y)) next = first + q;
    if (next < 0) break;
    path[depth++] = at;
    at = next;
  }
  if (!insertSlow(at, point)) {
    // Back up: each node above tries its later children, as the recursion would.
    bool placed = false;
    while (depth > 0 && !placed) {
      const int32_t parent = path[--depth];
      const int32_t first = _nodes[static_cast<size_t>(parent)].children;
      for (int32_t q = at - first + 1; q < 4 && !placed; ++q) placed = insertSlow(first + q, point);
      if (placed) cover(_nodes[static_cast<size_t>(parent)], point);
      at = parent;
    }
    if (!placed) return false;
  }
  while (depth > 0) cover(_nodes[static_cast<size_t>(path[--depth])], point);
  return true;
}

bool QuadTree::insertSlow(int32_t index, const XY& point) {
  Node& node = _nodes[static_cast<size_t>(index)];
  if (!contains(node, point.x, point.y)) return false;
  if (node.count < QT_NODE_CAPACITY) {
    node.points[static_cast<size_t>(node.count++)] = point;
    cover(node, point);
    _lastNode = index;
    return true;
  }
  if (node.depth >= MAX_DEPTH) {
    const auto at = static_cast<int32_t>(_overflow.size());
    _overflow.push_back(point);
    _overflowNext.push_back(-1);
    if (node.overflowLast >= 0)
      _overflowNext[static_cast<size_t>(node.overflowLast)] = at;
    else
      node.overflow = at;
    node.overflowLast = at;
    cover(node, point);
    _lastNode = index;
    return true;
  }
  // Subdividing grows the node array, so the node is found again by index.
  if (node.children < 0) subdivide(index);
  const int32_t first = _nodes[static_cast<size_t>(index)].children;
  for (int32_t q = 0; q < 4; ++q)
    if (insertSlow(first + q, point)) {
      cover(_nodes[static_cast<size_t>(index)], point);
      return true;
    }
  return false;
}

void QuadTree::subdivide(int32_t index) {
  const Node& parent = _nodes[static_cast<size_t>(index)];
  const Quarters quarter =
      quarters(parent.center_x, parent.center_y, parent.halfSize_x, parent.halfSize_y);
  const int32_t depth = parent.depth + 1;
  const auto first = static_cast<int32_t>(_nodes.size());
  for (int q = 0; q < 4; ++q) {
    Node node;
    node.center_x = quarter.xs[q];
    node.center_y = quarter.ys[q];
    node.halfSize_x = quarter.hx;
    node.halfSize_y = quarter.hy;
    node.depth = depth;
    _nodes.push_back(node);
  }
  _nodes[static_cast<size_t>(index)].children = first;
}

QuadTree::Results QuadTree::queryRange(const AABB& range, int32_t kind, Results result) const {
  if (!result) result = std::make_shared<std::vector<XY>>();
  queryInto(range, kind, *result);
  return result;
}

void QuadTree::queryInto(const AABB& range, int32_t kind, std::vector<XY>& out) const {
  if (!_nodes.empty()) queryAt(0, range, kind, out);
}

void QuadTree::queryAt(int32_t index, const AABB& range, int32_t kind,
                       std::vector<XY>& out) const {
  const Node& node = _nodes[static_cast<size_t>(index)];
  if (!(node.kinds & (kind == -1 ? ~0u : kindBit(kind))) || !reaches(node, range)) return;
  for (int32_t j = 0; j < node.count; ++j)
    take(node.points[static_cast<size_t>(j)], kind, range, out);
  for (int32_t k = node.overflow; k >= 0; k = _overflowNext[static_cast<size_t>(k)])
    take(_overflow[static_cast<size_t>(k)], kind, range, out);
  if (node.children < 0) return;
  for (int32_t q = 0; q < 4; ++q) queryAt(node.children + q, range, kind, out);
}

const QuadTree::Node* QuadTree::child(const Node& node, Quadrant quadrant) const {
  if (node.children < 0) return nullptr;
  return &_nodes[static_cast<size_t>(node.children + quadrant)];
}

std::vector<XY> QuadTree::overflowOf(const Node& node) const {
  std::vector<XY> out;
  for (int32_t k = node.overflow; k >= 0; k = _overflowNext[static_cast<size_t>(k)])
    out.push_back(_overflow[static_cast<size_t>(k)]);
  return out;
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
                    double scale) {
  if (!_nodes.empty()) drawAt(0, bitmap, lineColor, fillColor, scale);
}

void QuadTree::drawAt(int32_t index, vellum::display::BitmapData& bitmap, uint32_t lineColor,
                      uint32_t fillColor, double scale) const {
  const Node& node = _nodes[static_cast<size_t>(index)];
  double x = node.center_x * scale;
  double y = node.center_y * scale;
  double w = node.halfSize_x * scale;
  double h = node.halfSize_y * scale;
  vellum::geom::Rectangle rect(x - w, y - h, 2 * w, 2 * h);
  bitmap.fillRect(rect, lineColor);
  // The root has a frame on all four sides; a deeper node shares its right and bottom line with
  // its parent's.
  double shrink = node.depth == 0 ? 2 : 1;
  rect = vellum::geom::Rectangle(rect.x + 1, rect.y + 1, rect.width - shrink,
                                 rect.height - shrink);
  bitmap.fillRect(rect, fillColor);
  if (node.children >= 0)
    for (int32_t q = 0; q < 4; ++q) drawAt(node.children + q, bitmap, lineColor, fillColor, scale);
  for (int32_t j = 0; j < node.count; ++j) plot(bitmap, node.points[static_cast<size_t>(j)], scale);
  for (int32_t k = node.overflow; k >= 0; k = _overflowNext[static_cast<size_t>(k)])
    plot(bitmap, _overflow[static_cast<size_t>(k)], scale);
}

void QuadTree::destroy() {
  _lastNode = -1;
  _nodes.clear();
  _overflow.clear();
  _overflowNext.clear();
  bounds = nullptr;
}

}  // namespace com::corvanta::vexil::qtree
