#include "evig1/__ASSET__kite_images_ui_button_png.h"

#include "kite/system/KtResources.h"
#include "kite/ui/GraphicButton.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(__ASSET__kite_images_ui_button_png, "__ASSET__kite_images_ui_button_png",
                    loom::graphics::Image) {
  c.constructor();
}

void __ASSET__kite_images_ui_button_png::init() {
  loom::graphics::Image::init();
  const auto* bytes = kite::system::KtResources::get(resourceName);
  if (!bytes) return;
  auto decoded = loom::graphics::Image::fromBytes(*bytes);
  loom::graphics::Image::init(decoded->width(), decoded->height(), 0u, decoded->transparent());
  pixels() = decoded->pixels();
}
