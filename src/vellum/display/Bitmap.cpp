/*
 * Registers Bitmap for reflection and reports the held BitmapData's rectangle as the drawn bounds,
 * so these follow whichever picture is set.
 */
#include "vellum/display/Bitmap.h"

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::Bitmap, "vellum.display.Bitmap",
                    vellum::display::DisplayObject) {
  c.property("bitmapData", &Bitmap::_bitmapData, &Bitmap::set_bitmapData)
      .property("pixelSnapping", &Bitmap::_pixelSnapping, &Bitmap::set_pixelSnapping)
      .property("smoothing", &Bitmap::_smoothing, &Bitmap::set_smoothing)
      .constructor([](const core::DynamicArray& a) {
        // The second argument is read only when given; a shorter list means AUTO.
        return core::make<Bitmap>(core::detail::argAt<core::Ref<BitmapData>>(a, 0),
                                  a.size() > 1 ? a[1].as<PixelSnapping>() : PixelSnapping::AUTO,
                                  core::detail::argAt<bool>(a, 2));
      });
}

void Bitmap::init(const core::Ref<BitmapData>& bitmapData, PixelSnapping pixelSnapping,
                  bool smoothing) {
  DisplayObject::init();
  // Set directly, not through the setters, so these assignments mark no display change.
  _bitmapData = bitmapData;
  _pixelSnapping = pixelSnapping;
  _smoothing = smoothing;
}

std::optional<geom::Rectangle> Bitmap::drawnBounds() const {
  // No picture gives no bounds, not an empty rectangle.
  if (!_bitmapData) return std::nullopt;
  return _bitmapData->rect();
}

}  // namespace vellum::display
