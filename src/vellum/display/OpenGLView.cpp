/*
 * Registers OpenGLView with reflection as constructible, and answers isSupported from whether a GL
 * binding is installed at that moment.
 */
#include "vellum/display/OpenGLView.h"

#include "loom/graphics/GL.h"
#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::OpenGLView, "vellum.display.OpenGLView",
                    vellum::display::DisplayObject) {
  c.constructor();
}

void OpenGLView::init() {
  DisplayObject::init();
}

bool OpenGLView::isSupported() {
  return loom::graphics::GL::current() != nullptr;
}

}  // namespace vellum::display
