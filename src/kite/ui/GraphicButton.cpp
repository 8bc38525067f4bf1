/*
 * Paints the default button picture in code and registers the painter under the picture's resource
 * name. A GraphicButton first sets itself up as a bitmap of the requested size, then has
 * KtResources decode the picture of that name into it.
 */
#include "kite/ui/GraphicButton.h"

#include "kite/system/KtResources.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace kite::ui {

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

namespace {

constexpr uint32_t OUTLINE = 0xFF000000;

// One frame at row `top`: outline, then the top edge, the bottom edge and the face.
void drawFrame(BitmapData& b, int32_t top, uint32_t face, uint32_t topEdge, uint32_t bottomEdge) {
  const double w = GraphicButton::WIDTH;
  const double h = GraphicButton::FRAME_HEIGHT;
  const double y = top;
  b.fillRect(Rectangle(0, y, w, h), OUTLINE);
  // The three fills overlap, and each later one leaves a strip of the one before. The bottomEdge
  // colour survives only in the last inner row and column, the topEdge colour in the first ones,
  // and the face covers the 76 by 16 pixels inside them.
  b.fillRect(Rectangle(1, y + 1, w - 2, h - 2), bottomEdge);
  b.fillRect(Rectangle(1, y + 1, w - 3, h - 3), topEdge);
  b.fillRect(Rectangle(2, y + 2, w - 4, h - 4), face);
  for (int32_t cy : {top, top + GraphicButton::FRAME_HEIGHT - 1})
    for (int32_t cx : {0, GraphicButton::WIDTH - 1}) b.setPixel32(cx, cy, 0);
}

// The constant exists for its initializer, which registers draw() during static initialization.
[[maybe_unused]] const bool registered =
    kite::system::KtResources::addPicture(GraphicButton::resourceName, GraphicButton::draw);

}  // namespace

Ref<BitmapData> GraphicButton::draw() {
  auto b = make<BitmapData>(WIDTH, FRAME_HEIGHT * FRAMES, true, 0u);
  drawFrame(*b, 0, 0xFFC0C0C0, 0xFFF2F2F2, 0xFF878787);
  drawFrame(*b, FRAME_HEIGHT, 0xFFD3D3D3, 0xFFFBFBFB, 0xFFA5A5A5);
  // Pressed: the dark edge on top, the face below.
  drawFrame(*b, 2 * FRAME_HEIGHT, 0xFFA1A1A1, 0xFF747474, 0xFFA1A1A1);
  return b;
}

void GraphicButton::init(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  BitmapData::init(width, height, transparent, fillColor);
  kite::system::KtResources::decodeInto(resourceName, *this);
}

}  // namespace kite::ui

VELLUM_DEFINE_CLASS(kite::ui::GraphicButton, "kite.ui.GraphicButton", vellum::display::BitmapData) {
  c.constructor([](const vellum::core::DynamicArray& args) {
    // Arguments left out count as 0.
    auto arg = [&](size_t i) { return i < args.size() ? args[i].as<int32_t>() : 0; };
    return vellum::core::make<kite::ui::GraphicButton>(arg(0), arg(1));
  });
}
