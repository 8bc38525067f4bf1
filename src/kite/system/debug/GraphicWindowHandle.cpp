/*
 * Sets the diagonal stripes of a resize grip pixel by pixel, registers them as a picture resource
 * and loads that into each bitmap of this class.
 */
#include "kite/system/debug/GraphicWindowHandle.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered = kite::system::KtResources::addPicture(
    GraphicWindowHandle::resourceName, GraphicWindowHandle::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicWindowHandle::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  for (int32_t y = 0; y < HEIGHT; ++y)
    for (int32_t x = 0; x < WIDTH; ++x) {
      // Leaves the upper left part transparent.
      if (x + y < 9) continue;
      // The sum x + y is constant along a rising diagonal, so sums 9 and 12 are dark, 10 and 13
      // white, and 11 and 14 stay clear.
      const int32_t stripe = (x + y - 9) % 3;
      // Alpha 0xA6 is 166 of 255, about 65 percent opaque.
      if (stripe == 0) picture->setPixel32(x, y, 0xA6000000u);
      if (stripe == 1) picture->setPixel32(x, y, 0xA6FFFFFFu);
    }
  return picture;
}

void GraphicWindowHandle::init(int32_t width, int32_t height, bool transparent,
                               uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicWindowHandle,
                    "kite.system.debug._Window.GraphicWindowHandle", vellum::display::BitmapData) {
  using kite::system::debug::GraphicWindowHandle;
  c.constructor([](const vellum::core::DynamicArray& args) {
    // Missing arguments count as 0, and those after the second are ignored.
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<GraphicWindowHandle>(arg(0), arg(1));
  });
}
