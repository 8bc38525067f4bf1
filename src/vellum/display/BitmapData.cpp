#include "vellum/display/BitmapData.h"

#include <string>

#include "vellum/core/Reflect.h"

namespace vellum::display {

VELLUM_DEFINE_CLASS(vellum::display::BitmapData, "vellum.display.BitmapData",
                    vellum::core::Object) {}

void BitmapData::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  if (width < 0 || height < 0 || width > MAX_DIMENSION || height > MAX_DIMENSION)
    throw core::Error("Invalid BitmapData size " + std::to_string(width) + "x" +
                      std::to_string(height));
  _width = width;
  _height = height;
  _transparent = transparent;
  _disposed = false;
  if (!transparent) fillColor |= 0xFF000000u;
  _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fillColor);
  touch();
}

void BitmapData::dispose() {
  _pixels.clear();
  _pixels.shrink_to_fit();
  _width = 0;
  _height = 0;
  _disposed = true;
  touch();
}

}  // namespace vellum::display
