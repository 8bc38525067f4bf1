/*
 * Registers the drawing of the left arrow as a picture resource, and has init fill a new bitmap
 * from that resource.
 */
#include "kite/system/debug/GraphicArrowLeft.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

// Initialising this constant does the registration, so the resource table must already be usable
// while static objects are being set up.
[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicArrowLeft::resourceName, GraphicArrowLeft::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicArrowLeft::draw() {
  // A plain BitmapData, because making a GraphicArrowLeft would run init, which asks for the very
  // resource drawn here.
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.moveTo(11, 0);
  // Half of the height of 11 puts the tip level with the middle.
  path.lineTo(0, 5.5);
  path.lineTo(11, 11);
  canvas.fillPath(path, white);
  return picture;
}

void GraphicArrowLeft::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicArrowLeft, "kite.system.debug.GraphicArrowLeft",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicArrowLeft;
  c.constructor(kite::system::KtResources::makePicture<GraphicArrowLeft>);
}
