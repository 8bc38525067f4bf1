/*
 * Registers the drawing of the right arrow as a picture resource, which init then reads into the
 * bitmap being made.
 */
#include "kite/system/debug/GraphicArrowRight.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicArrowRight::resourceName, GraphicArrowRight::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicArrowRight::draw() {
  // Starts fully transparent, so whatever the triangle does not cover stays clear.
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.moveTo(0, 0);
  // The left arrow's outline with each x turned into 11 - x; change both together to keep the pair
  // symmetrical. The fill supplies the left edge between the last point and the first.
  path.lineTo(11, 5.5);
  path.lineTo(0, 11);
  canvas.fillPath(path, white);
  return picture;
}

void GraphicArrowRight::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicArrowRight, "kite.system.debug.GraphicArrowRight",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicArrowRight;
  c.constructor(kite::system::KtResources::makePicture<GraphicArrowRight>);
}
