/*
 * Holds up to four optional points and keeps outside code from changing them through the getters,
 * which clone. Copies are made either as a new record by copy or into an existing one by copyOver,
 * which reuses points where it can.
 */
#include "vexil/creatures/PosPoints.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {
PosPoints::PointRef cloned(const PosPoints::PointRef& p) {
  return p ? std::make_shared<vellum::geom::Point>(p->clone()) : nullptr;
}
std::string text(const PosPoints::PointRef& p) {
  return p ? p->toString() : "null";
}
}  // namespace

void PosPoints::init(PointRef up, PointRef down, PointRef left, PointRef right) {
  _up = std::move(up);
  _down = std::move(down);
  _left = std::move(left);
  _right = std::move(right);
}

void PosPoints::destroy() {
  _up = _down = _left = _right = nullptr;
}

PosPoints::PointRef PosPoints::get_up() const {
  return cloned(_up);
}
PosPoints::PointRef PosPoints::get_down() const {
  return cloned(_down);
}
PosPoints::PointRef PosPoints::get_left() const {
  return cloned(_left);
}
PosPoints::PointRef PosPoints::get_right() const {
  return cloned(_right);
}

Ref<PosPoints> PosPoints::copy() {
  // Goes through the virtual getters, so the points are already clones and an override shapes the
  // copy; copyOver reads the fields directly.
  auto up = get_up();
  auto down = get_down();
  auto left = get_left();
  auto right = get_right();
  return make<PosPoints>(up, down, left, right);
}

namespace {
// Writes in place only when the count is 1, so no other holder sees its point change. If two slots
// of the target share one point, the first gets a new point and the second, now sole holder, is
// overwritten.
void writePoint(const PosPoints::PointRef& from, PosPoints::PointRef& to) {
  if (!from)
    to = nullptr;
  else if (to && to.use_count() == 1)
    *to = from->clone();
  else
    to = std::make_shared<vellum::geom::Point>(from->clone());
}
}  // namespace

void PosPoints::copyOver(PosPoints& o) const {
  if (&o == this) return;
  writePoint(_up, o._up);
  writePoint(_down, o._down);
  writePoint(_left, o._left);
  writePoint(_right, o._right);
}

std::string PosPoints::toString() {
  return "UP:" + text(_up) + " DOWN:" + text(_down) + " LEFT:" + text(_left) +
         " RIGHT:" + text(_right);
}

}  // namespace com::corvanta::vexil
