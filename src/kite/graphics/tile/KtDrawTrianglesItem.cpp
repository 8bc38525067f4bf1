/*
 * Gathers meshes and quads into flat vertex, index and texture lists and draws the lot on the
 * camera's canvas in one call. addTriangles appends at the ends of the lists while addQuad writes
 * at the position counters, so counters and list sizes must stay in step; reset brings both to
 * zero together. New indices are shifted by the vertices already held, which get_numVertices takes
 * from the list size. render passes the lists whole and leaves them filled, so a reset must come
 * before the next batch.
 */
#include "kite/graphics/tile/KtDrawTrianglesItem.h"

#include <algorithm>
#include <cmath>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/tile/KtTilesheet.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/TriangleCulling.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"

namespace kite::graphics::tile {

using kite::math::KtPoint;
using kite::math::KtRect;
using vellum::core::Ref;

namespace {

// The defaults of addTriangles, out of their pools for the program's lifetime.
const Ref<KtPoint>& defaultPoint() {
  static const Ref<KtPoint> point = KtPoint::get(0, 0);
  return point;
}

const Ref<KtRect>& defaultRect() {
  static const Ref<KtRect> rect = KtRect::get(0, 0, 0, 0);
  return rect;
}

uint32_t channel(double multiplier) {
  // Rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. Multipliers outside 0 … 1 end at 0
  // or 255 in the clamp, so they cannot spill into a neighbouring channel.
  const double v = std::floor(multiplier * 255 + 0.5);
  // std::clamp passes NaN through, and NaN has no unsigned value: no colour at all.
  if (std::isnan(v)) return 0;
  return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
}

// A read past the end gives 0, as for every growable array.
template <typename T>
T at(std::span<const T> values, size_t i) {
  return i < values.size() ? values[i] : T(0);
}

}  // namespace

KtRect& KtDrawTrianglesItem::inflateBounds(KtRect& bounds, double x, double y) {
  if (x < bounds.x) {
    // The width grows before x moves, which keeps the right edge in place: x 10 and width 5 with a
    // point at 4 become x 4 and width 11, still ending at 15.
    bounds.width += bounds.x - x;
    bounds.x = x;
  }
  if (y < bounds.y) {
    bounds.height += bounds.y - y;
    bounds.y = y;
  }
  if (x > bounds.x + bounds.width) bounds.width = x - bounds.x;
  if (y > bounds.y + bounds.height) bounds.height = y - bounds.y;
  return bounds;
}

void KtDrawTrianglesItem::init() {
  KtDrawBaseItem::init();
  bounds = KtRect::get(0, 0, 0, 0);
  type = KtDrawItemType::TRIANGLES;
}

void KtDrawTrianglesItem::reset() {
  KtDrawBaseItem::reset();
  nextTyped = nullptr;
  vertices.clear();
  indices.clear();
  uvtData.clear();
  colors.clear();
  verticesPosition = indicesPosition = colorsPosition = 0;
}

void KtDrawTrianglesItem::dispose() {
  KtDrawBaseItem::dispose();
  nextTyped = nullptr;
  vertices = {};
  indices = {};
  uvtData = {};
  colors = {};
  verticesPosition = indicesPosition = colorsPosition = 0;
  // reset keeps the rectangle for the next batch; after this, addTriangles has to fetch a new one.
  bounds = nullptr;
}

void KtDrawTrianglesItem::addTriangles(std::span<const double> verts, std::span<const int32_t> idx,
                                       std::span<const double> uvt, std::span<const int32_t> cols,
                                       const Ref<KtPoint>& position,
                                       const Ref<KtRect>& cameraBounds) {
  const Ref<KtPoint>& pos = position ? position : defaultPoint();
  if (!position) pos->set(0, 0);
  const Ref<KtRect>& view = cameraBounds ? cameraBounds : defaultRect();
  // The default objects are shared by all batches, so they are set afresh on each use; the view
  // then follows the current game size.
  if (!cameraBounds) view->set(0, 0, KtG::width, KtG::height);
  if (!bounds) bounds = KtRect::get(0, 0, 0, 0);  // a disposed batch taken into use again

  const size_t n = verts.size();
  const size_t m = n / 2;
  const size_t oldLength = vertices.size();
  // Read before the resize below, so it counts only earlier vertices: after a mesh of 4, index 2
  // of the next mesh is stored as 6.
  const int32_t base = get_numVertices();
  // An odd last value reads its missing y as 0.
  vertices.resize(oldLength + n + (n & 1));
  for (size_t i = 0; i < n; i += 2) {
    const double x = pos->x + verts[i];
    const double y = pos->y + at(verts, i + 1);
    vertices[oldLength + i] = x;
    vertices[oldLength + i + 1] = y;
    if (i == 0) {
      // The first vertex restarts the box, as it must not include the mesh before. An empty mesh
      // never gets here and leaves the old box standing.
      bounds->x = x;
      bounds->y = y;
      bounds->width = bounds->height = 0;
    } else {
      inflateBounds(*bounds, x, y);
    }
  }
  vertices.resize(oldLength + n);
  // Written so that a NaN gives no overlap.
  const bool visible = n > 0 && bounds->x + bounds->width > view->x &&
                       bounds->x < view->x + view->width && bounds->y + bounds->height > view->y &&
                       bounds->y < view->y + view->height;
  if (!visible) {
    // The vertices were written while the box was being measured, so a dropped mesh is undone by
    // cutting them off; the other lists and the counters have not been touched yet.
    vertices.resize(oldLength);
  } else {
    uvtData.insert(uvtData.end(), uvt.begin(), uvt.end());
    indices.reserve(indices.size() + idx.size());
    for (int32_t i : idx) indices.push_back(i + base);
    if (colored) {
      for (size_t i = 0; i < m; ++i) colors.push_back(at(cols, i));
      colorsPosition += static_cast<int32_t>(m);
    }
    verticesPosition += static_cast<int32_t>(n);
    indicesPosition += static_cast<int32_t>(idx.size());
  }
  // Last, because `pos` and `view` may refer to these same objects and are read up to the
  // visibility test. Dropped meshes pass here too, and the shared defaults are not put back.
  if (position) position->putWeak();
  if (cameraBounds) cameraBounds->putWeak();
}

void KtDrawTrianglesItem::addQuad(const kite::graphics::frames::KtFrame& frame,
                                  const vellum::geom::Matrix& matrix,
                                  const vellum::geom::ColorTransform* transform) {
  const size_t p = static_cast<size_t>(verticesPosition);
  const size_t q = static_cast<size_t>(indicesPosition);
  const size_t r = static_cast<size_t>(colorsPosition);
  const int32_t base = get_numVertices();
  const double w = frame.frame->width, h = frame.frame->height;
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  if (vertices.size() < p + 8) vertices.resize(p + 8);
  if (uvtData.size() < p + 8) uvtData.resize(p + 8);
  const auto& uv = *frame.uv;
  // `width` and `height` of the uv rectangle serve as its right and bottom edges here, not as
  // sizes.
  const double uvs[4][2] = {
      {uv.x, uv.y}, {uv.width, uv.y}, {uv.width, uv.height}, {uv.x, uv.height}};
  for (size_t k = 0; k < 4; ++k) {
    const double x = corners[k][0], y = corners[k][1];
    vertices[p + 2 * k] = x * matrix.a + y * matrix.c + matrix.tx;
    vertices[p + 2 * k + 1] = x * matrix.b + y * matrix.d + matrix.ty;
    uvtData[p + 2 * k] = uvs[k][0];
    uvtData[p + 2 * k + 1] = uvs[k][1];
  }
  if (indices.size() < q + 6) indices.resize(q + 6);
  // Both triangles share the diagonal from corner 0 to corner 2; with a base of 4 the indices are
  // 4, 5, 6, 6, 7, 4.
  const int32_t order[6] = {0, 1, 2, 2, 3, 0};
  for (size_t i = 0; i < 6; ++i) indices[q + i] = base + order[i];
  if (colored) {
    const double rm = transform ? transform->redMultiplier : 1.0;
    const double gm = transform ? transform->greenMultiplier : 1.0;
    const double bm = transform ? transform->blueMultiplier : 1.0;
    const double am = transform ? transform->alphaMultiplier : 1.0;
    // Alpha sits in the top byte, so the packing is done unsigned: alpha 1, red 1, green 0.5 and
    // blue 0 give 0xFFFF8000, stored below as the signed value -32768.
    const uint32_t argb = channel(am) << 24 | channel(rm) << 16 | channel(gm) << 8 | channel(bm);
    if (colors.size() < r + 4) colors.resize(r + 4);
    for (size_t i = 0; i < 4; ++i) colors[r + i] = static_cast<int32_t>(argb);
    colorsPosition += 4;
  }
  verticesPosition += 8;
  indicesPosition += 6;
}

void KtDrawTrianglesItem::render(KtCamera& camera) {
  if (!KtG::renderTile || get_numTriangles() <= 0 || !graphics || !camera.canvas) return;
  auto& g = *camera.canvas->get_graphics();
  g.beginBitmapFill(graphics->bitmap, std::nullopt, true, camera.antialiasing || antialiasing);
  // A negative scale in a quad's matrix reverses the winding of its triangles; without culling
  // they are still drawn.
  g.drawTriangles(vertices, indices, uvtData, vellum::display::TriangleCulling::NONE);
  g.endFill();
  ++KtTilesheet::_DRAWCALLS;
}

int32_t KtDrawTrianglesItem::get_numVertices() const {
  return static_cast<int32_t>(vertices.size() / 2);
}

int32_t KtDrawTrianglesItem::get_numTriangles() const {
  return static_cast<int32_t>(indices.size() / 3);
}

}  // namespace kite::graphics::tile

VELLUM_DEFINE_CLASS(kite::graphics::tile::KtDrawTrianglesItem,
                    "kite.graphics.tile.KtDrawTrianglesItem",
                    kite::graphics::tile::KtDrawBaseItem) {
  using kite::graphics::tile::KtDrawTrianglesItem;
  c.field("nextTyped", &KtDrawTrianglesItem::nextTyped)
      .field("verticesPosition", &KtDrawTrianglesItem::verticesPosition)
      .field("indicesPosition", &KtDrawTrianglesItem::indicesPosition)
      .field("colorsPosition", &KtDrawTrianglesItem::colorsPosition)
      .field("bounds", &KtDrawTrianglesItem::bounds)
      .constructor();
}
