#pragma once

#include "vellum/display/DisplayObject.h"
#include "vellum/display/Graphics.h"

namespace vellum::display {

// A display object that only holds vector drawing: no children, no pointer events.
class Shape : public DisplayObject {
  VELLUM_CLASS(Shape)
 public:
  void init();

  const core::Ref<Graphics>& get_graphics() const { return _graphics; }

 protected:
  std::optional<geom::Rectangle> drawnBounds() const override { return _graphics->bounds(); }

 private:
  core::Ref<Graphics> _graphics;
};

}  // namespace vellum::display
