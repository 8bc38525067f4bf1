/*
 * Draws a magnifying glass, registers it as a picture resource and loads it into each bitmap of
 * this class.
 */
#include "kite/system/debug/GraphicWatch.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicWatch::resourceName, GraphicWatch::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicWatch::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  // Stroked rather than filled, so the lens stays transparent. The thickness of 1.5 spreads the
  // ring from radius 2.5 to 4.
  path.addCircle(4.5, 4.5, 3.25);
  vellum::render::StrokeStyle ring;
  ring.thickness = 1.5;
  canvas.strokePath(path, ring, white);
  vellum::render::Path handle;
  // The handle starts about 3.5 from the ring's centre, inside the band of the ring, so the two
  // join without a gap. It has its own path because one stroke call has a single thickness.
  handle.moveTo(7, 7);
  handle.lineTo(10, 10);
  vellum::render::StrokeStyle grip;
  grip.thickness = 2.25;
  canvas.strokePath(handle, grip, white);
  return picture;
}

void GraphicWatch::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicWatch, "kite.system.debug.GraphicWatch",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicWatch;
  c.constructor(kite::system::KtResources::makePicture<GraphicWatch>);
}
