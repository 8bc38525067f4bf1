/*
 * Draws five text-like lines, registers them as a picture resource and loads that into each bitmap
 * of this class.
 */
#include "kite/system/debug/GraphicLog.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicLog::resourceName, GraphicLog::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicLog::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  // The lines take rows 1, 3, 5, 7 and 9, with one clear row between neighbours, and columns 2 to
  // 8. Whole coordinates keep their edges sharp.
  for (int32_t line = 0; line < 5; ++line) path.addRect(2, 1 + 2 * line, 7, 1);
  canvas.fillPath(path, white);
  return picture;
}

void GraphicLog::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  // The base class sets the bitmap up first, since decodeInto works on an existing one.
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicLog, "kite.system.debug.GraphicLog",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicLog;
  c.constructor(kite::system::KtResources::makePicture<GraphicLog>);
}
