/*
 * Registers the shape for reflection and creates its Graphics in init, which must run before
 * drawnBounds dereferences it.
 */
#include "vellum/display/Shape.h"

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Shape, "vellum.display.Shape",
                    vellum::display::DisplayObject) {
  c.accessor("graphics", &Shape::get_graphics).constructor();
}

void Shape::init() {
  DisplayObject::init();
  _graphics = core::make<Graphics>();
}

}  // namespace vellum::display
