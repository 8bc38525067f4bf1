#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/battle/qtree/AABB.h"
#include "vexil/battle/qtree/XY.h"

namespace vellum::display {
class BitmapData;
}

namespace com::corvanta::vexil::qtree {

// The battle's point quad tree, rebuilt every model step: a node keeps up to four points and
// splits into four children when a fifth arrives; points never move between nodes. Queries
// return points depth first (a node's own points, then nw, ne, sw, se).
//
// Coincident points would deepen the tree without end (and below what doubles can halve), so a
// node at MAX_DEPTH no longer splits: it keeps further points in a list of its own, which
// queries and drawing take after its four slots.
class QuadTree : public vellum::core::Object {
 public:
  using Points = std::array<vellum::core::Ref<XY>, 4>;
  using Results = std::shared_ptr<std::vector<vellum::core::Ref<XY>>>;

  static constexpr int32_t QT_NODE_CAPACITY = 4;
  static constexpr int32_t DEFENDER = 1;
  static constexpr int32_t ENEMY = 2;
  static constexpr int32_t MAX_DEPTH = 32;

  // Without a box the node covers (-1, -1) to (1, 1).
  void init(const vellum::core::Ref<AABB>& box = nullptr);

  vellum::core::Ref<AABB> bounds;
  Points points;
  vellum::core::Ref<QuadTree> nw;
  vellum::core::Ref<QuadTree> ne;
  vellum::core::Ref<QuadTree> sw;
  vellum::core::Ref<QuadTree> se;
  // Scratch rectangle of draw, made on first use.
  std::shared_ptr<vellum::geom::Rectangle> rect;

  virtual void destroy();
  // Paints the node and its subtree: a frame in the line colour, the inside in the fill colour
  // (deeper nodes draw only their left and top line), then the points.
  virtual void draw(vellum::display::BitmapData& bitmap, uint32_t lineColor = 0xFFFFFFFF,
                    uint32_t fillColor = 0xFF000000, double scale = 1.0, int32_t depth = 0);
  // False when the point lies outside the box.
  virtual bool insert(const vellum::core::Ref<XY>& point);
  virtual void subdivide();
  // Appends the points inside `range` (of `kind`, -1 for every kind) to `result`, a new list
  // when null, and returns the list appended to.
  virtual Results queryRange(const AABB& range, int32_t kind = -1, Results result = nullptr);

  // The slots up to and including the last one in use.
  static int32_t vectorSize(const Points& slots);

  int32_t get_depth() const { return _depth; }
  // The points beyond the four slots of a node at MAX_DEPTH.
  const std::vector<vellum::core::Ref<XY>>& get_overflow() const { return _overflow; }

 private:
  void queryInto(const AABB& range, int32_t kind, std::vector<vellum::core::Ref<XY>>& out);
  void take(const vellum::core::Ref<XY>& point, int32_t kind, const AABB& range,
            std::vector<vellum::core::Ref<XY>>& out) const;
  vellum::core::Ref<QuadTree> child(double cx, double cy, double hx, double hy);

  int32_t _depth = 0;
  std::vector<vellum::core::Ref<XY>> _overflow;
};

}  // namespace com::corvanta::vexil::qtree
