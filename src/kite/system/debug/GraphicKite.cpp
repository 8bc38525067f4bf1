/*
 * Paints the coloured logo from four corner fields and a diamond, registers it as a picture
 * resource and loads it into each bitmap of this class.
 */
#include "kite/system/debug/GraphicKite.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/render/Canvas.h"

namespace kite::system::debug {

namespace {

[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicKite::resourceName, GraphicKite::draw);

}  // namespace

vellum::core::Ref<vellum::display::BitmapData> GraphicKite::draw() {
  auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
  vellum::render::Canvas canvas(picture.get());
  const auto white = vellum::render::Paint::solid(0xFFFFFF);
  vellum::render::Path path;
  (void)white;
  // Rounded outer corners and the diamond's slanted edges give the soft look.
  const struct {
    double x, y;
    uint32_t rgb;
  } fields[] = {{0, 0, 0xF08A24}, {6, 0, 0xD8342C}, {0, 6, 0x2E5FD0}, {6, 6, 0x2CC4D8}};
  for (const auto& f : fields) {
    vellum::render::Path field;
    // Rounds all four corners of the field; the two rectangles that follow square off the three
    // that face the other fields.
    field.addRoundRect(f.x, f.y, 6, 6, 3, 3);
    // Covers the half of the field nearer the vertical centre line, and the next rectangle the
    // half nearer the horizontal one. For the field at (6, 0) they cover x 6 to 9 and y 3 to 6, so
    // only its top right corner stays round.
    field.addRect(f.x + (f.x == 0 ? 3 : 0), f.y, 3, 6);
    field.addRect(f.x, f.y + (f.y == 0 ? 3 : 0), 6, 3);
    canvas.fillPath(field, vellum::render::Paint::solid(f.rgb));
  }
  // Filled last so that it lies over the fields, reaching 4.5 from the centre (6, 6) in each
  // direction.
  path.moveTo(6, 1.5);
  path.lineTo(10.5, 6);
  path.lineTo(6, 10.5);
  path.lineTo(1.5, 6);
  canvas.fillPath(path, vellum::render::Paint::solid(0x3CB84A));
  return picture;
}

void GraphicKite::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::system::debug

VELLUM_DEFINE_CLASS(kite::system::debug::GraphicKite, "kite.system.debug._KtDebugger.GraphicKite",
                    vellum::display::BitmapData) {
  using kite::system::debug::GraphicKite;
  c.constructor(kite::system::KtResources::makePicture<GraphicKite>);
}
