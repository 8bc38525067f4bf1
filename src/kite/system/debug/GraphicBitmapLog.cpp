/*
 * Draws a brush from a tapering handle and a round head, registers it as a picture resource and
 * loads it into each bitmap of this class.
 */
#include "kite/system/debug/GraphicBitmapLog.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicBitmapLog::resourceName, GraphicBitmapLog::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicBitmapLog::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.moveTo(10.5, 0.5);
  path.lineTo(4.5, 8);
  path.lineTo(3, 6.5);
  // Ends the handle's outline before the circle starts a new one in the same path.
  path.close();
  // The head covers the handle's lower end: the points (4.5, 8) and (3, 6.5) both lie 1.5 from its
  // centre, well within the radius of 2.5, so no gap shows.
  path.addCircle(3, 8, 2.5);
  canvas.fillPath(path, white);
  return picture;
}

void GraphicBitmapLog::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicBitmapLog, "kite.system.debug.GraphicBitmapLog",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicBitmapLog;
  c.constructor(kite::system::KtResources::makePicture<GraphicBitmapLog>);
}
