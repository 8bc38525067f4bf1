/*
 * Gives draw batches their shared base behaviour: turning a blend mode into tile-call bits,
 * clearing a batch for reuse, and releasing it for good. Drawing and counting do nothing here, so
 * a kind of batch that overrides none of them draws nothing and counts zero. The class is
 * registered for reflection at the end.
 */
#include "kite/graphics/tile/KtDrawBaseItem.h"

#include "kite/graphics/KtGraphic.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Tilesheet.h"

namespace kite::graphics::tile {

using vellum::display::BlendMode;
using vellum::display::Tilesheet;

// An absent mode returns 0 before the switch, so the optional is read only when it holds a value.
int32_t KtDrawBaseItem::blendToInt(std::optional<BlendMode> blend) {
  if (!blend) return 0;
  switch (*blend) {
    case BlendMode::Add:
      return Tilesheet::TILE_BLEND_ADD;
    case BlendMode::Darken:
      return Tilesheet::TILE_BLEND_DARKEN;
    case BlendMode::Difference:
      return Tilesheet::TILE_BLEND_DIFFERENCE;
    case BlendMode::Hardlight:
      return Tilesheet::TILE_BLEND_HARDLIGHT;
    case BlendMode::Invert:
      return Tilesheet::TILE_BLEND_INVERT;
    case BlendMode::Lighten:
      return Tilesheet::TILE_BLEND_LIGHTEN;
    case BlendMode::Multiply:
      return Tilesheet::TILE_BLEND_MULTIPLY;
    case BlendMode::Overlay:
      return Tilesheet::TILE_BLEND_OVERLAY;
    case BlendMode::Screen:
      return Tilesheet::TILE_BLEND_SCREEN;
    case BlendMode::Subtract:
      return Tilesheet::TILE_BLEND_SUBTRACT;
    // A mode without a case above falls back to normal blending instead of failing.
    default:
      return Tilesheet::TILE_BLEND_NORMAL;
  }
}

// An idle spare thus holds on to neither its last graphic nor the batch that followed it.
void KtDrawBaseItem::reset() {
  graphics = nullptr;
  next = nullptr;
  antialiasing = false;
}

// Unlike reset(), this also empties the kind, which the tile batch sets only in its init().
void KtDrawBaseItem::dispose() {
  graphics = nullptr;
  next = nullptr;
  type.reset();
}

void KtDrawBaseItem::render(KtCamera& /*camera*/) {}

void KtDrawBaseItem::addQuad(const kite::graphics::frames::KtFrame& /*frame*/,
                             const vellum::geom::Matrix& /*matrix*/,
                             const vellum::geom::ColorTransform* /*transform*/) {}

int32_t KtDrawBaseItem::get_numVertices() const {
  return 0;
}

int32_t KtDrawBaseItem::get_numTriangles() const {
  return 0;
}

}  // namespace kite::graphics::tile

VELLUM_DEFINE_CLASS(kite::graphics::tile::KtDrawBaseItem, "kite.graphics.tile.KtDrawBaseItem",
                    vellum::core::Object) {
  using kite::graphics::tile::KtDrawBaseItem;
  // The count getters are virtual, so reading them through these accessors gives a concrete
  // batch's own numbers.
  c.field("next", &KtDrawBaseItem::next)
      .field("graphics", &KtDrawBaseItem::graphics)
      .field("antialiasing", &KtDrawBaseItem::antialiasing)
      .field("colored", &KtDrawBaseItem::colored)
      .field("hasColorOffsets", &KtDrawBaseItem::hasColorOffsets)
      .field("blending", &KtDrawBaseItem::blending)
      .accessor("numVertices", &KtDrawBaseItem::get_numVertices)
      .accessor("numTriangles", &KtDrawBaseItem::get_numTriangles)
      .constructor();
}
