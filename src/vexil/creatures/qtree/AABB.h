#pragma once

#include "vellum/core/Object.h"

namespace com::corvanta::vexil::qtree {

// An axis-aligned box by centre and half sizes; both ends of each side belong to it.
class AABB : public vellum::core::Object {
 public:
  void init(double center_x, double center_y, double halfSize_x, double halfSize_y);

  double center_x = 0;
  double center_y = 0;
  double halfSize_x = 0;
  double halfSize_y = 0;

  virtual void set(double center_x, double center_y, double halfSize_x, double halfSize_y);
  // A NaN coordinate is outside.
  virtual bool containsPoint(double x, double y) const;
  // Boxes that only touch along an edge or at a corner intersect.
  virtual bool intersectAABB(const AABB& other) const;
};

}  // namespace com::corvanta::vexil::qtree
