/*
 * Draws a wire-frame cube, registers it as a picture resource and loads it into each bitmap of
 * this class.
 */
#include "kite/system/debug/GraphicDrawDebug.h"

#include <array>

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicDrawDebug::resourceName, GraphicDrawDebug::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicDrawDebug::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  // With a thickness of 1, a line centred on a half coordinate fills exactly one pixel row or
  // column: 0.5 covers 0 to 1. Whole coordinates would blur it over two.
  path.addRect(0.5, 3.5, 6, 6);
  path.addRect(3.5, 0.5, 6, 6);
  // These are the corners of the first square. Moving each by 3 right and 3 up lands on the same
  // corner of the second, as (6.5, 9.5) goes to (9.5, 6.5).
  for (auto [x, y] :
       {std::array{0.5, 3.5}, std::array{6.5, 3.5}, std::array{0.5, 9.5}, std::array{6.5, 9.5}}) {
    path.moveTo(x, y);
    path.lineTo(x + 3, y - 3);
  }
  vellum::render::StrokeStyle stroke;
  stroke.thickness = 1;
  stroke.caps = vellum::render::LineCap::NONE;
  canvas.strokePath(path, stroke, white);
  return picture;
}

void GraphicDrawDebug::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

// The reflected name contains _KtDebugger, unlike the C++ name.
VELLUM_DEFINE_CLASS(kite::system::debug::GraphicDrawDebug,
                    "kite.system.debug._KtDebugger.GraphicDrawDebug", vellum::display::BitmapData) {
  using kite::system::debug::GraphicDrawDebug;
  c.constructor(kite::system::KtResources::makePicture<GraphicDrawDebug>);
}
