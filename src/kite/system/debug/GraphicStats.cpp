/*
 * Draws a small bar chart, registers it as a picture resource and loads it into each bitmap of
 * this class.
 */
#include "kite/system/debug/GraphicStats.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicStats::resourceName, GraphicStats::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicStats::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.addRect(0, 10, 11, 1);
  // For each bar y plus height is 10, the top of the base line: 7 + 3, 4 + 6 and 2 + 8. A bar made
  // taller must start higher by the same amount, or it will run into the line or float above it.
  path.addRect(1, 7, 2, 3);
  path.addRect(5, 4, 2, 6);
  path.addRect(9, 2, 2, 8);
  canvas.fillPath(path, white);
  return picture;
}

void GraphicStats::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicStats, "kite.system.debug.GraphicStats",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicStats;
  c.constructor(kite::system::KtResources::makePicture<GraphicStats>);
}
