#pragma once

#include <array>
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

// The battle's point quad tree, refilled every model step: a node keeps up to four points and
// splits into four children when a fifth arrives; points never move between nodes. Queries
// return points depth first (a node's own points, then nw, ne, sw, se).
//
// The nodes and points live by value in arrays the tree keeps from one step to the next
// (`reset` empties them without giving their storage back), so a warm step builds and queries
// the tree without touching the heap.
//
// Coincident points would deepen the tree without end (and below what doubles can halve), so a
// node at MAX_DEPTH no longer splits: it keeps further points in a list of its own, which
// queries and drawing take after its four slots.
class QuadTree : public vellum::core::Object {
 public:
  using Results = std::shared_ptr<std::vector<XY>>;

  static constexpr int32_t QT_NODE_CAPACITY = 4;
  static constexpr int32_t DEFENDER = 1;
  static constexpr int32_t ENEMY = 2;
  static constexpr int32_t MAX_DEPTH = 32;

  enum Quadrant { NW = 0, NE = 1, SW = 2, SE = 3 };

  struct Node {
    // The node's box, as an AABB's fields.
    double center_x = 0;
    double center_y = 0;
    double halfSize_x = 0;
    double halfSize_y = 0;
    int32_t depth = 0;
    // The slots in use, filled in order.
    int32_t count = 0;
    std::array<XY, QT_NODE_CAPACITY> points;
    // The index of nw once split (ne, sw and se follow it), else -1.
    int32_t children = -1;
    // The first point beyond the slots (a node at MAX_DEPTH), chained in insertion order.
    int32_t overflow = -1;
    int32_t overflowLast = -1;
    // The box around the points of the node and its subtree, and a bit for each kind among
    // them: a query passes over a subtree none of whose points it could take, so enemies
    // bunched at one spot cost only the queries that reach them, however deep their nodes go.
    double minX = 0;
    double minY = 0;
    double maxX = -1;
    double maxY = -1;
    uint32_t kinds = 0;
  };

  // A box's four children, nw, ne, sw, se: their centres and half sizes. Every tree splits with
  // it, so trees split alike hold their points in boxes of the same doubles.
  struct Quarters {
    double xs[4], ys[4];
    double hx, hy;
  };
  static Quarters quarters(double cx, double cy, double halfX, double halfY) {
    const double hx = halfX * 0.5, hy = halfY * 0.5;
    return {{cx - hx, cx + hx, cx - hx, cx + hx}, {cy - hy, cy - hy, cy + hy, cy + hy}, hx, hy};
  }
  // The bit of a kind code in Node::kinds (codes outside 0..30 share the last bit).
  static uint32_t kindBit(int32_t kind) {
    return kind >= 0 && kind < 31 ? 1u << kind : 1u << 31;
  }

  // Without a box the root covers (-1, -1) to (1, 1).
  void init(const vellum::core::Ref<AABB>& box = nullptr);

  // The root's box (kept equal to the root node's).
  vellum::core::Ref<AABB> bounds;

  // Empties the tree to a root over the box, keeping the storage for the next fill.
  void reset(double center_x, double center_y, double halfSize_x, double halfSize_y);
  virtual void destroy();
  // Paints the node and its subtree: a frame in the line colour, the inside in the fill colour
  // (deeper nodes draw only their left and top line), then the points.
  virtual void draw(vellum::display::BitmapData& bitmap, uint32_t lineColor = 0xFFFFFFFF,
                    uint32_t fillColor = 0xFF000000, double scale = 1.0);
  // False when the point lies outside the box (or the tree was destroyed).
  bool insert(const XY& point);
  // Appends the points inside `range` (of `kind`, -1 for every kind) to `out`.
  void queryInto(const AABB& range, int32_t kind, std::vector<XY>& out) const;
  // The same into `result`, a new list when null; returns the list appended to.
  Results queryRange(const AABB& range, int32_t kind = -1, Results result = nullptr) const;

  // Inspection: the root (null once destroyed), a node's child (null before it splits) and
  // the points beyond a node's slots.
  const Node* root() const { return _nodes.empty() ? nullptr : &_nodes[0]; }
  const Node* child(const Node& node, Quadrant quadrant) const;
  std::vector<XY> overflowOf(const Node& node) const;
  size_t nodeCount() const { return _nodes.size(); }

 private:
  bool insertAt(int32_t index, const XY& point);
  bool insertSlow(int32_t index, const XY& point);
  void subdivide(int32_t index);
  void queryAt(int32_t index, const AABB& range, int32_t kind, std::vector<XY>& out) const;
  void drawAt(int32_t index, vellum::display::BitmapData& bitmap, uint32_t lineColor,
              uint32_t fillColor, double scale) const;

  // Where the last point inserted landed: a point equal to it in place and kind takes the same
  // path down to that node (every node above was full then and still is), so a bunch of
  // coincident points is filled in without walking the chain again for each one.
  int32_t _lastNode = -1;
  XY _last;

  std::vector<Node> _nodes;
  std::vector<XY> _overflow;
  std::vector<int32_t> _overflowNext;
};

}  // namespace com::corvanta::vexil::qtree
