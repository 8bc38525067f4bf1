#pragma once

#include <memory>
#include <optional>
#include <string>
#include "vellum/geom/Point.h"
#include "vexil/util/IDestroyable.h"

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One point for each facing. The points are held as passed (shared with the caller) and
// handed out only as clones.
class PosPoints : public vellum::core::Object, public IDestroyable {
 public:
  using PointRef = std::shared_ptr<vellum::geom::Point>;

  void init(PointRef up = nullptr, PointRef down = nullptr, PointRef left = nullptr,
            PointRef right = nullptr);

  // Drops the four points (never changes them); harmless twice.
  void destroy() override;
  // A new clone of the stored point on every call; none once it is dropped.
  virtual PointRef get_up() const;
  virtual PointRef get_down() const;
  virtual PointRef get_left() const;
  virtual PointRef get_right() const;
  // A record of four new points (up, down, left, right); a dropped point stays dropped.
  virtual vellum::core::Ref<PosPoints> copy();
  // `o` as copy() would make it, written in place: a point `o` alone holds takes the value.
  void copyOver(PosPoints& o) const;
  // "UP:(x=0, y=-8) DOWN:(x=0, y=8) LEFT:(x=-8, y=0) RIGHT:(x=8, y=0)"; a dropped point
  // prints "null".
  std::string toString() override;

 private:
  PointRef _up;
  PointRef _down;
  PointRef _left;
  PointRef _right;
};

}  // namespace com::corvanta::vexil
