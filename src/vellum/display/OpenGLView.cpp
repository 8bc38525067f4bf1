#include "vellum/display/OpenGLView.h"

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::OpenGLView, "vellum.display.OpenGLView",
                    vellum::display::DisplayObject) {
  c.constructor();
}

void OpenGLView::init() {
  DisplayObject::init();
}

}  // namespace vellum::display
