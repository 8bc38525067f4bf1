#pragma once

#include <cstdint>

namespace com::corvanta::vexil::qtree {

// A point of the battle's quad tree: a position in squares, a kind code chosen by the inserter
// and the inserter's roster index, so the tree never refers to the sprites themselves. A plain
// value: the tree keeps its points by value in storage reused from step to step, so filling it
// makes no record on the heap.
class XY {
 public:
  XY() = default;
  XY(double x, double y, int32_t kind = 0, int32_t id = 0);

  double x = 0;
  double y = 0;
  // The kind code (the field the data model calls "int").
  int32_t _int = 0;
  int32_t id = 0;
};

}  // namespace com::corvanta::vexil::qtree
