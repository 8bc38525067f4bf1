/*
 * Registers the sprite for reflection and, once the container part is initialised, creates the
 * Graphics that drawnBounds dereferences, so init has to run before bounds are asked for.
 */
#include "vellum/display/Sprite.h"

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Sprite, "vellum.display.Sprite",
                    vellum::display::DisplayObjectContainer) {
  c.accessor("graphics", &Sprite::get_graphics)
      .property("buttonMode", &Sprite::_buttonMode, &Sprite::set_buttonMode)
      .property("useHandCursor", &Sprite::_useHandCursor, &Sprite::set_useHandCursor)
      .constructor();
}

void Sprite::init() {
  DisplayObjectContainer::init();
  _graphics = core::make<Graphics>();
}

}  // namespace vellum::display
