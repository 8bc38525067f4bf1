#include "evig1/__ASSET__kite_images_ui_button_png.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"

VELLUM_DEFINE_CLASS(__ASSET__kite_images_ui_button_png, "__ASSET__kite_images_ui_button_png",
                    loom::graphics::Image) {
  c.constructor();
}

namespace {

using Button = __ASSET__kite_images_ui_button_png;

// One frame: a dark outline, a face and a one-pixel bevel, lit from the top left, or from
// the bottom right while pressed.
void drawFrame(vellum::display::BitmapData& b, int32_t top, uint32_t face, uint32_t light,
               uint32_t shade) {
  using vellum::geom::Rectangle;
  const double w = Button::WIDTH;
  const double h = Button::FRAME_HEIGHT;
  const double y = top;
  b.fillRect(Rectangle(0, y, w, h), 0xFF1E2430u);
  b.fillRect(Rectangle(1, y + 1, w - 2, h - 2), shade);
  b.fillRect(Rectangle(1, y + 1, w - 3, h - 3), light);
  b.fillRect(Rectangle(2, y + 2, w - 4, h - 4), face);
}

vellum::core::Ref<vellum::display::BitmapData> draw() {
  auto b = vellum::core::make<vellum::display::BitmapData>(
      Button::WIDTH, Button::FRAME_HEIGHT * Button::FRAMES, true, 0u);
  drawFrame(*b, 0, 0xFF5A6F8Cu, 0xFF8CA3C4u, 0xFF34425Au);
  drawFrame(*b, Button::FRAME_HEIGHT, 0xFF7189ABu, 0xFFA9BFDDu, 0xFF3F5070u);
  drawFrame(*b, 2 * Button::FRAME_HEIGHT, 0xFF465872u, 0xFF2B3649u, 0xFF7D93B3u);
  return b;
}

[[maybe_unused]] const bool g_resource =
    kite::system::KtResources::addPicture(Button::resourceName, draw);

}  // namespace

void __ASSET__kite_images_ui_button_png::init() {
  loom::graphics::Image::init();
  const auto* bytes = kite::system::KtResources::get(resourceName);
  if (!bytes) return;
  auto decoded = loom::graphics::Image::fromBytes(*bytes);
  loom::graphics::Image::init(decoded->width(), decoded->height(), 0u, decoded->transparent());
  pixels() = decoded->pixels();
}
