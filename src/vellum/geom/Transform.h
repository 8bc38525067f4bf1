#pragma once

#include "vellum/core/Object.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace vellum::display {
class DisplayObject;
}

namespace vellum::geom {

// A display object's matrix and colour transform. Reads give copies; writes go to the object,
// so the usual pattern is read, change, assign back. It belongs to its display object; used
// after that object is gone it raises NullReferenceError.
class Transform : public core::Object {
  VELLUM_CLASS(Transform)
 public:
  void init(display::DisplayObject* owner);

  Matrix get_matrix() const;
  void set_matrix(const Matrix& m);
  ColorTransform get_colorTransform() const;
  void set_colorTransform(const ColorTransform& ct);
  // Up to the stage (or the root when off the stage).
  Matrix get_concatenatedMatrix() const;
  ColorTransform get_concatenatedColorTransform() const;

  // Called by the owner when it goes.
  void detach() { _owner = nullptr; }

 private:
  display::DisplayObject& owner() const;
  display::DisplayObject* _owner = nullptr;
};

}  // namespace vellum::geom
