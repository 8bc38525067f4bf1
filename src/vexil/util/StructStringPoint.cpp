/*
 * Ties a text to a point shared with the caller; copy() and copyOver() clone the point, so moving
 * a copy's point leaves the original alone.
 */
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void StructStringPoint::init(std::optional<std::string> str_,
                             std::shared_ptr<vellum::geom::Point> pt_) {
  str = std::move(str_);
  pt = std::move(pt_);
}

void StructStringPoint::destroy() {
  pt = nullptr;
}

Ref<StructStringPoint> StructStringPoint::copy() {
  return make<StructStringPoint>(str,
                                 pt ? std::make_shared<vellum::geom::Point>(pt->clone()) : nullptr);
}

void StructStringPoint::copyOver(StructStringPoint& o) const {
  // Without this, copying a record onto itself would swap a shared point for a private clone.
  if (&o == this) return;
  o.str = str;
  // A count of 1 means `o` alone holds its point, so it is overwritten in place. A point held
  // elsewhere too is replaced, or its other holders would see the new coordinates.
  if (!pt)
    o.pt = nullptr;
  else if (o.pt && o.pt.use_count() == 1)
    *o.pt = pt->clone();
  else
    o.pt = std::make_shared<vellum::geom::Point>(pt->clone());
}

std::string StructStringPoint::toString() {
  const std::string point =
      pt ? "(" + Conventions::print(pt->x) + "," + Conventions::print(pt->y) + ")" : "null";
  return "{" + Conventions::print(str) + ":" + point + "}";
}

}  // namespace com::corvanta::vexil
