/*
 * Draws a right-pointing chevron like a command prompt, registers it as a picture resource and
 * loads it into each bitmap of this class.
 */
#include "kite/system/debug/GraphicConsole.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicConsole::resourceName, GraphicConsole::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicConsole::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  path.moveTo(3.5, 2);
  // The arms run 3.5 across and 3.5 up or down, so they meet at a right angle and mirror each
  // other about y = 5.5.
  path.lineTo(7, 5.5);
  path.lineTo(3.5, 9);
  vellum::render::StrokeStyle stroke;
  stroke.thickness = 2;
  stroke.caps = vellum::render::LineCap::NONE;
  // A mitred joint keeps the tip sharp: at a right angle it reaches 1.41 past the corner for a
  // half thickness of 1, to about x = 8.4.
  stroke.joints = vellum::render::LineJoin::MITER;
  canvas.strokePath(path, stroke, white);
  return picture;
}

void GraphicConsole::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicConsole, "kite.system.debug.GraphicConsole",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicConsole;
  c.constructor(kite::system::KtResources::makePicture<GraphicConsole>);
}
