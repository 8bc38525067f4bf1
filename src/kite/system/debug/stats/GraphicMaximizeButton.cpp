/*
 * Draws four white triangles whose right angles lie in the corners of a transparent bitmap, and
 * registers that drawing as the picture behind the class's resource name. An instance is first
 * made as an ordinary bitmap from its arguments and then has the resource decoded into it.
 */
#include "kite/system/debug/stats/GraphicMaximizeButton.h"

#include <array>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug::stats {

namespace {

// Runs while the program's statics are initialized; the constant exists only to have the call
// made.
[[maybe_unused]] const bool registered = kite::system::KtResources::addPicture(
    GraphicMaximizeButton::resourceName, GraphicMaximizeButton::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicMaximizeButton::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  // Each corner's right angle sits in the corner itself.
  for (auto [cx, cy, dx, dy] :
       {std::array{0.0, 0.0, 1.0, 1.0}, std::array{10.0, 0.0, -1.0, 1.0},
        std::array{0.0, 10.0, 1.0, -1.0}, std::array{10.0, 10.0, -1.0, -1.0}}) {
    // cx, cy is the corner and dx, dy the way its two legs run, 4 units each: 10, 0, -1, 1 gives
    // the points (10,0), (6,0) and (10,4).
    path.moveTo(cx, cy);
    path.lineTo(cx + 4 * dx, cy);
    path.lineTo(cx, cy + 4 * dy);
    path.close();
  }
  canvas.fillPath(path, white);
  return picture;
}

void GraphicMaximizeButton::init(int32_t width, int32_t height, bool transparent,
                                 uint32_t fillColor) {
  // The base is set up first, so that decodeInto is handed a bitmap already initialized.
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug::stats

VELLUM_DEFINE_CLASS(kite::system::debug::stats::GraphicMaximizeButton,
                    "kite.system.debug.stats._Stats.GraphicMaximizeButton",
                    vellum::display::BitmapData) {
  using kite::system::debug::stats::GraphicMaximizeButton;
  c.constructor(kite::system::KtResources::makePicture<GraphicMaximizeButton>);
}
