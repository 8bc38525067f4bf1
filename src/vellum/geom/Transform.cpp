/*
 * Forwards reads and writes of the matrix and colour transform to the display object given to
 * `init`, keeping no values of its own. Each accessor goes through `owner()`, which turns a
 * missing object into an exception.
 */
#include "vellum/geom/Transform.h"

#include "vellum/core/Reflect.h"
#include "vellum/display/DisplayObject.h"

namespace vellum::geom {

VELLUM_DEFINE_CLASS(vellum::geom::Transform, "vellum.geom.Transform", vellum::core::Object) {}

void Transform::init(display::DisplayObject* owner) {
  // A plain pointer that keeps nothing alive, so the owner has to call `detach` before it goes.
  _owner = owner;
}

display::DisplayObject& Transform::owner() const {
  if (!_owner) throw core::NullReferenceError();
  return *_owner;
}

Matrix Transform::get_matrix() const {
  return owner().matrix();
}

void Transform::set_matrix(const Matrix& m) {
  owner().setMatrix(m);
}

ColorTransform Transform::get_colorTransform() const {
  return owner().colorTransform();
}

void Transform::set_colorTransform(const ColorTransform& ct) {
  owner().setColorTransform(ct);
}

Matrix Transform::get_concatenatedMatrix() const {
  return owner().concatenatedMatrix();
}

ColorTransform Transform::get_concatenatedColorTransform() const {
  return owner().concatenatedColorTransform();
}

}  // namespace vellum::geom
