/*
 * Fills the image from the resource table, preferring a ready picture and otherwise decoding the
 * embedded bytes. With neither, the image stays as the plain base construction leaves it.
 */
#include "evig1/__ASSET__kite_images_ui_button_png.h"

#include "kite/system/KtResources.h"
#include "vellum/display/BitmapData.h"
#include "kite/ui/GraphicButton.h"
#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(__ASSET__kite_images_ui_button_png, "__ASSET__kite_images_ui_button_png",
                    loom::graphics::Image) {
  c.constructor();
}

void __ASSET__kite_images_ui_button_png::init() {
  loom::graphics::Image::init();
  if (const auto picture = kite::system::KtResources::picture(resourceName)) {
    // Constructed a second time, now with the picture's size, before its pixels are copied in.
    loom::graphics::Image::init(picture->width(), picture->height(), 0u, picture->transparent());
    const uint32_t* from = picture->data();
    // The cast makes the pixel count a size_t product.
    pixels().assign(from, from + static_cast<size_t>(picture->width()) * picture->height());
    return;
  }
  const auto* bytes = kite::system::KtResources::get(resourceName);
  if (!bytes) return;
  auto decoded = loom::graphics::Image::fromBytes(*bytes);
  loom::graphics::Image::init(decoded->width(), decoded->height(), 0u, decoded->transparent());
  pixels() = decoded->pixels();
}
