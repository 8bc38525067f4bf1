#include "vexil/battle/qtree/FlatQuadTree.h"

#include <algorithm>

#include "vexil/battle/qtree/QuadTree.h"

namespace com::corvanta::vexil::qtree {

using vellum::core::make;
using vellum::core::Ref;

namespace {

constexpr int32_t SLOTS = QuadTree::QT_NODE_CAPACITY;

// `QuadTree`'s inclusive box test, written the same way so the same points pass.
template <typename Box>
inline bool boxHolds(const Box& box, double x, double y) {
  return box.center_x - box.halfSize_x <= x && x <= box.center_x + box.halfSize_x &&
         box.center_y - box.halfSize_y <= y && y <= box.center_y + box.halfSize_y;
}

}  // namespace

void FlatQuadTree::init(const Ref<AABB>& box) {
  const Ref<AABB> root = box ? box : make<AABB>(0.0, 0.0, 1.0, 1.0);
  bounds = root;
  reset(root->center_x, root->center_y, root->halfSize_x, root->halfSize_y);
}

void FlatQuadTree::reset(double cx, double cy, double hx, double hy) {
  if (!bounds) bounds = make<AABB>(cx, cy, hx, hy);
  bounds->center_x = _cx = cx;
  bounds->center_y = _cy = cy;
  bounds->halfSize_x = _hx = hx;
  bounds->halfSize_y = _hy = hy;
  _alive = true;
  _points.clear();
  _spans.clear();
  _ordered.clear();
  _built = true;
}

void FlatQuadTree::destroy() {
  _alive = false;
  _points.clear();
  _spans.clear();
  _ordered.clear();
  _cells.clear();
  _built = true;
  bounds = nullptr;
  if (_drawn) _drawn->destroy();
  _drawn = nullptr;
}

bool FlatQuadTree::insert(const XY& point) {
  if (!_alive) return false;
  if (!(_cx - _hx <= point.x && point.x <= _cx + _hx && _cy - _hy <= point.y &&
        point.y <= _cy + _hy))
    return false;
  _points.push_back(point);
  _built = false;
  return true;
}

void FlatQuadTree::split(int32_t index) const {
  // `QuadTree`'s own quarters, so the children's boxes are the same doubles.
  const Cell& parent = _cells[static_cast<size_t>(index)];
  const double cx = parent.center_x;
  const double cy = parent.center_y;
  const QuadTree::Quarters quarter =
      QuadTree::quarters(cx, cy, parent.halfSize_x, parent.halfSize_y);
  const double(&xs)[4] = quarter.xs;
  const double(&ys)[4] = quarter.ys;
  const double hx = quarter.hx, hy = quarter.hy;
  const int32_t depth = parent.depth + 1;
  const auto first = static_cast<int32_t>(_cells.size());
  const bool tiles = xs[0] - hx == cx - parent.halfSize_x && xs[0] + hx == xs[1] - hx &&
                     xs[1] + hx == cx + parent.halfSize_x && ys[0] - hy == cy - parent.halfSize_y &&
                     ys[0] + hy == ys[2] - hy && ys[2] + hy == cy + parent.halfSize_y;
  const double splitX = xs[0] + hx, splitY = ys[0] + hy;
  for (int q = 0; q < 4; ++q)
    _cells.push_back(Cell{xs[q], ys[q], hx, hy, depth, 0, -1, false, 0, 0});
  Cell& split = _cells[static_cast<size_t>(index)];
  split.children = first;
  split.tiles = tiles;
  split.splitX = splitX;
  split.splitY = splitY;
}

int32_t FlatQuadTree::placeFrom(int32_t index, double x, double y) const {
  // `QuadTree`'s insertion rule as it is written there, backing up into later children when
  // rounding in the halved boxes leaves a point in none below.
  Cell& cell = _cells[static_cast<size_t>(index)];
  if (!boxHolds(cell, x, y)) return -1;
  if (cell.count < SLOTS || cell.depth >= QuadTree::MAX_DEPTH) {
    ++cell.count;
    return index;
  }
  if (cell.children < 0) split(index);
  const int32_t first = _cells[static_cast<size_t>(index)].children;
  for (int32_t q = 0; q < 4; ++q) {
    const int32_t at = placeFrom(first + q, x, y);
    if (at >= 0) return at;
  }
  return -1;
}

int32_t FlatQuadTree::place(double x, double y) const {
  // A point equal in place to the last one takes its path down to where it landed (every node
  // above was full then and still is), so a bunch of coincident points does not walk the chain
  // again for each.
  int32_t at = _lastCell >= 0 && x == _lastX && y == _lastY ? _lastCell : 0;
  int32_t landed = -1;
  for (;;) {
    Cell& cell = _cells[static_cast<size_t>(at)];
    if (cell.count < SLOTS || cell.depth >= QuadTree::MAX_DEPTH) {
      ++cell.count;
      landed = at;
      break;
    }
    if (cell.children < 0) split(at);
    const Cell& parent = _cells[static_cast<size_t>(at)];
    const int32_t first = parent.children;
    int32_t next = -1;
    if (parent.tiles) {
      // The point lies in the node's box: west of or on splitX is nw's or sw's column, north
      // of or on splitY is nw's or ne's row, as the boxes in order would answer.
      next = first + (x > parent.splitX ? 1 : 0) + (y > parent.splitY ? 2 : 0);
    } else {
      for (int32_t q = 0; q < 4 && next < 0; ++q)
        if (boxHolds(_cells[static_cast<size_t>(first + q)], x, y)) next = first + q;
    }
    if (next < 0) {
      // The walk down changed nothing the rule's own search would not, so it starts over.
      landed = placeFrom(0, x, y);
      break;
    }
    at = next;
  }
  _lastCell = landed;
  _lastX = x;
  _lastY = y;
  return landed;
}

void FlatQuadTree::build() const {
  _built = true;
  _cells.clear();
  _cells.push_back(Cell{_cx, _cy, _hx, _hy, 0, 0, -1, false, 0, 0});
  _lastCell = -1;
  const size_t n = _points.size();
  // The lists beside the nodes and points grow with them, at once, so a warm step allocates
  // only when the tree outgrows every step before it (as the tree's own lists would).
  _landed.reserve(_points.capacity());
  _ordered.reserve(_points.capacity());
  _landed.resize(n);
  for (size_t i = 0; i < n; ++i) _landed[i] = place(_points[i].x, _points[i].y);

  // Children come after their parent, so one backward pass sums each subtree: its points and
  // its non-empty nodes.
  const size_t cells = _cells.size();
  if (_subtree.capacity() < _cells.capacity())
    for (auto* list : {&_subtree, &_spanCount, &_cursor}) list->reserve(_cells.capacity());
  _stack.reserve(_cells.capacity());
  _spans.reserve(_cells.capacity());
  _subtree.assign(cells, 0);
  _spanCount.assign(cells, 0);
  for (size_t c = cells; c-- > 0;) {
    const Cell& cell = _cells[c];
    uint32_t points = static_cast<uint32_t>(cell.count);
    uint32_t spans = 0;
    if (cell.children >= 0)
      for (int32_t q = 0; q < 4; ++q) {
        const auto child = static_cast<size_t>(cell.children + q);
        points += _subtree[child];
        spans += _spanCount[child];
      }
    _subtree[c] = points;
    _spanCount[c] = spans + (points > 0 ? 1 : 0);
  }

  // The non-empty nodes in query order (a node, then nw, ne, sw, se), each with the place of
  // its own points among the ordered ones.
  _spans.clear();
  _cursor.assign(cells, 0);
  _stack.clear();
  uint32_t next = 0;
  if (_subtree[0] > 0) _stack.push_back(0);
  while (!_stack.empty()) {
    const auto c = static_cast<size_t>(_stack.back());
    _stack.pop_back();
    const Cell& cell = _cells[c];
    const auto s = static_cast<uint32_t>(_spans.size());
    Span span{};
    span.begin = next;
    next += static_cast<uint32_t>(cell.count);
    span.end = next;
    span.skip = s + _spanCount[c];
    _spans.push_back(span);
    _cursor[c] = span.begin;
    if (cell.children >= 0)
      for (int32_t q = 3; q >= 0; --q)
        if (_subtree[static_cast<size_t>(cell.children + q)] > 0)
          _stack.push_back(cell.children + q);
  }

  // A node's own points in insertion order: its four slots, then the rest.
  _ordered.resize(next);
  for (size_t i = 0; i < n; ++i)
    if (_landed[i] >= 0) _ordered[_cursor[static_cast<size_t>(_landed[i])]++] = _points[i];

  // The box and kinds of each subtree's points, children before parents.
  for (size_t s = _spans.size(); s-- > 0;) {
    Span& span = _spans[s];
    const XY& first = _ordered[span.begin];
    span.minX = span.maxX = first.x;
    span.minY = span.maxY = first.y;
    span.kinds = 0;
    for (uint32_t k = span.begin; k < span.end; ++k) {
      const XY& p = _ordered[k];
      span.minX = std::min(span.minX, p.x);
      span.maxX = std::max(span.maxX, p.x);
      span.minY = std::min(span.minY, p.y);
      span.maxY = std::max(span.maxY, p.y);
      span.kinds |= QuadTree::kindBit(p._int);
    }
    for (uint32_t c = static_cast<uint32_t>(s) + 1; c < span.skip; c = _spans[c].skip) {
      const Span& child = _spans[c];
      span.minX = std::min(span.minX, child.minX);
      span.maxX = std::max(span.maxX, child.maxX);
      span.minY = std::min(span.minY, child.minY);
      span.maxY = std::max(span.maxY, child.maxY);
      span.kinds |= child.kinds;
    }
  }
}

void FlatQuadTree::queryInto(const AABB& range, int32_t kind, std::vector<XY>& out) const {
  if (!_alive) return;
  if (!_built) build();
  const uint32_t mask = kind == -1 ? ~0u : QuadTree::kindBit(kind);
  // The range's edges by the tree's own expressions, worked out once: the list appended to
  // could be the range's storage for all the compiler knows.
  const double left = range.center_x - range.halfSize_x, right = range.center_x + range.halfSize_x;
  const double top = range.center_y - range.halfSize_y, bottom = range.center_y + range.halfSize_y;
  const Span* spans = _spans.data();
  const XY* points = _ordered.data();
  const auto count = static_cast<uint32_t>(_spans.size());
  for (uint32_t s = 0; s < count;) {
    const Span& span = spans[s];
    if (!(span.kinds & mask) ||
        !(left <= span.maxX && span.minX <= right && top <= span.maxY && span.minY <= bottom)) {
      s = span.skip;
      continue;
    }
    for (uint32_t k = span.begin; k < span.end; ++k) {
      const XY& p = points[k];
      if (kind != -1 && p._int != kind) continue;
      if (left <= p.x && p.x <= right && top <= p.y && p.y <= bottom) out.push_back(p);
    }
    ++s;
  }
}

FlatQuadTree::Results FlatQuadTree::queryRange(const AABB& range, int32_t kind,
                                               Results result) const {
  if (!result) result = std::make_shared<std::vector<XY>>();
  queryInto(range, kind, *result);
  return result;
}

void FlatQuadTree::draw(vellum::display::BitmapData& bitmap, uint32_t lineColor, uint32_t fillColor,
                        double scale) {
  if (!_alive) return;
  if (!_drawn) _drawn = make<QuadTree>();
  _drawn->reset(_cx, _cy, _hx, _hy);
  for (const auto& p : _points) _drawn->insert(p);
  _drawn->draw(bitmap, lineColor, fillColor, scale);
}

}  // namespace com::corvanta::vexil::qtree
