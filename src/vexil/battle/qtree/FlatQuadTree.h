#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/battle/qtree/XY.h"
#include "vexil/creatures/qtree/AABB.h"

namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil::qtree {

class QuadTree;

// The battle's step index: the points of a step answer queries exactly as `QuadTree` filled
// with them in the same order would (the same points, in its depth-first order), but the tree
// is built once, at the first query after an insert, from the points kept in insertion order.
// A step inserts only appends; a step that asks nothing builds nothing.
//
// The build places each point with `QuadTree`'s own rule (the first node on its path with a
// free slot, a node at MAX_DEPTH keeping the rest; child boxes halved with the same
// expressions, so the same doubles), then lays the non-empty nodes out in the order a query
// visits them, each with its own points in insertion order and the box and kinds of its
// subtree's points. A query is then one forward walk that jumps over the subtrees it cannot
// take from. The storage stays from step to step, so a warm step allocates nothing.
//
// `insert` answers at once, so a point inside the root's box that the halved boxes miss (only
// rounding can do that) is reported taken and then left out, where `QuadTree` says false.
class FlatQuadTree : public vellum::core::Object {
 public:
  using Results = std::shared_ptr<std::vector<XY>>;

  // Without a box the root covers (-1, -1) to (1, 1).
  void init(const vellum::core::Ref<AABB>& box = nullptr);

  // The root's box as of the last reset.
  vellum::core::Ref<AABB> bounds;

  // Empties the index to a root over the box, keeping the storage for the next fill.
  void reset(double center_x, double center_y, double halfSize_x, double halfSize_y);
  virtual void destroy();
  // False when the point lies outside the root's box (or the index was destroyed).
  bool insert(const XY& point);
  // Appends the points inside `range` (of `kind`, -1 for every kind) to `out`.
  void queryInto(const AABB& range, int32_t kind, std::vector<XY>& out) const;
  // The same into `result`, a new list when null; returns the list appended to.
  Results queryRange(const AABB& range, int32_t kind = -1, Results result = nullptr) const;
  // The points inserted since the last reset.
  size_t size() const { return _points.size(); }
  // Paints the tree these points make, as `QuadTree::draw` does.
  void draw(vellum::display::BitmapData& bitmap, uint32_t lineColor = 0xFFFFFFFF,
            uint32_t fillColor = 0xFF000000, double scale = 1.0);

 private:
  // A node while the points are placed.
  struct Cell {
    double center_x, center_y, halfSize_x, halfSize_y;
    int32_t depth;
    // Points landed here: the four slots, then (at MAX_DEPTH) the rest.
    int32_t count;
    // The index of nw once split (ne, sw and se follow it), else -1.
    int32_t children;
    // Once split: whether the children's boxes meet exactly on the node's own edges and on
    // one line each way, (splitX, splitY). Then the first child that holds a point is told
    // by two comparisons with those lines.
    bool tiles;
    double splitX, splitY;
  };
  // A non-empty node as queries walk it: its own points are [begin, end) of `_ordered`, and
  // `skip` is the first node after its subtree.
  struct Span {
    double minX, minY, maxX, maxY;
    uint32_t kinds;
    uint32_t begin, end, skip;
  };

  void build() const;
  int32_t place(double x, double y) const;
  int32_t placeFrom(int32_t index, double x, double y) const;
  void split(int32_t index) const;

  bool _alive = false;
  double _cx = 0, _cy = 0, _hx = 0, _hy = 0;
  std::vector<XY> _points;

  // What the build makes from `_points`, kept for reuse.
  mutable bool _built = true;
  mutable std::vector<Cell> _cells;
  mutable std::vector<int32_t> _landed;
  mutable std::vector<uint32_t> _subtree;
  mutable std::vector<uint32_t> _spanCount;
  mutable std::vector<uint32_t> _cursor;
  mutable std::vector<int32_t> _stack;
  mutable std::vector<Span> _spans;
  mutable std::vector<XY> _ordered;
  mutable int32_t _lastCell = -1;
  mutable double _lastX = 0, _lastY = 0;

  vellum::core::Ref<QuadTree> _drawn;
};

}  // namespace com::corvanta::vexil::qtree
