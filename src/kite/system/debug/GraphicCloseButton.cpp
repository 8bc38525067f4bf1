/*
 * Draws the close sign as two stroked diagonals, registers it as a picture resource and loads it
 * into each bitmap of this class.
 */
#include "kite/system/debug/GraphicCloseButton.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered = kite::system::KtResources::addPicture(
    GraphicCloseButton::resourceName, GraphicCloseButton::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicCloseButton::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.moveTo(0.5, 0.5);
  path.lineTo(7.5, 7.5);
  // A second moveTo lifts the pen; with a lineTo the right ends of the two diagonals would be
  // joined by a vertical line.
  path.moveTo(7.5, 0.5);
  path.lineTo(0.5, 7.5);
  vellum::render::StrokeStyle stroke;
  stroke.thickness = 1.5;
  // Square caps lengthen each end by half the thickness, 0.75, which is about 0.53 along each
  // axis. That carries the stroke from 0.5 out to the corner of the picture.
  stroke.caps = vellum::render::LineCap::SQUARE;
  canvas.strokePath(path, stroke, white);
  return picture;
}

void GraphicCloseButton::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicCloseButton, "kite.system.debug.GraphicCloseButton",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicCloseButton;
  c.constructor(kite::system::KtResources::makePicture<GraphicCloseButton>);
}
