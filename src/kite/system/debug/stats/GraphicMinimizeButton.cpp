/*
 * Draws four white triangles set around the middle of a transparent bitmap, and registers that
 * drawing as the picture behind the class's resource name. Making an instance sets up the bitmap
 * from its arguments, then decodes the resource into it.
 */
#include "kite/system/debug/stats/GraphicMinimizeButton.h"

#include <array>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug::stats {

namespace {

// The constant is never read: initializing it is what performs the registration, before any code
// asks for the picture by name at run time.
[[maybe_unused]] const bool registered = kite::system::KtResources::addPicture(
    GraphicMinimizeButton::resourceName, GraphicMinimizeButton::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicMinimizeButton::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  // Each corner's right angle points at the middle.
  for (auto [cx, cy, dx, dy] : {std::array{4.0, 4.0, -1.0, -1.0}, std::array{6.0, 4.0, 1.0, -1.0},
                                std::array{4.0, 6.0, -1.0, 1.0}, std::array{6.0, 6.0, 1.0, 1.0}}) {
    // The right angles stand at 4 and 6, which leaves a gap of 2 units between the triangles, and
    // the legs run outwards: 4, 6, -1, 1 gives (4,6), (0,6) and (4,10).
    path.moveTo(cx, cy);
    path.lineTo(cx + 4 * dx, cy);
    path.lineTo(cx, cy + 4 * dy);
    path.close();
  }
  canvas.fillPath(path, white);
  return picture;
}

void GraphicMinimizeButton::init(int32_t width, int32_t height, bool transparent,
                                 uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug::stats

VELLUM_DEFINE_CLASS(kite::system::debug::stats::GraphicMinimizeButton,
                    "kite.system.debug.stats._Stats.GraphicMinimizeButton",
                    vellum::display::BitmapData) {
  using kite::system::debug::stats::GraphicMinimizeButton;
  c.constructor(kite::system::KtResources::makePicture<GraphicMinimizeButton>);
}
