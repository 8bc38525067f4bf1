/*
 * Registers InteractiveObject with reflection under DisplayObject: by name, its two pointer flags
 * are read straight from their fields but written through their setters.
 */
#include "vellum/display/InteractiveObject.h"

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::InteractiveObject, "vellum.display.InteractiveObject",
                    vellum::display::DisplayObject) {
  c.property("mouseEnabled", &InteractiveObject::_mouseEnabled,
             &InteractiveObject::set_mouseEnabled)
      .property("doubleClickEnabled", &InteractiveObject::_doubleClickEnabled,
                &InteractiveObject::set_doubleClickEnabled);
}

}  // namespace vellum::display
