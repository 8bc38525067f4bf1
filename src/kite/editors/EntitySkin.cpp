#include "kite/editors/EntitySkin.h"

#include "vellum/core/Reflect.h"

namespace kite::editors {

void EntitySkin::destroy() {
  list_colors = nullptr;
  list_original_pixel_colors = nullptr;
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::EntitySkin, "kite.editors.EntitySkin", vellum::core::Object) {
  c.field("width", &EntitySkin::width)
      .field("height", &EntitySkin::height)
      .field("off_x", &EntitySkin::off_x)
      .field("off_y", &EntitySkin::off_y)
      .field("scaleX", &EntitySkin::scaleX)
      .field("scaleY", &EntitySkin::scaleY)
      .field("color_change_mode", &EntitySkin::color_change_mode)
      .constructor();
}
