#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kite/graphics/tile/KtDrawBaseItem.h"

namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math

namespace kite::graphics::tile {

// A triangle batch: textured meshes of one graphic, moved to their screen position and
// renumbered into one set of lists, drawn with one bitmap fill and one drawTriangles call.
// Meshes whose bounding box misses the view are dropped whole.
class KtDrawTrianglesItem : public KtDrawBaseItem {
  VELLUM_CLASS(KtDrawTrianglesItem)

 public:
  // Grows the rectangle to take the point in; returns it.
  static kite::math::KtRect& inflateBounds(kite::math::KtRect& bounds, double x, double y);

  void init();

  vellum::core::Ref<KtDrawTrianglesItem> nextTyped;
  std::vector<double> vertices;
  std::vector<int32_t> indices;
  std::vector<double> uvtData;
  std::vector<int32_t> colors;
  int32_t verticesPosition = 0;
  int32_t indicesPosition = 0;
  int32_t colorsPosition = 0;
  // The bounding box of the latest mesh.
  vellum::core::Ref<kite::math::KtRect> bounds;

  void reset() override;
  void dispose() override;
  // Vertex numbers count from 0 within the mesh. No position means (0, 0), no view the game's
  // size; weak ones go back to their pools. A colored batch takes one colour per vertex, 0
  // past the end of the list.
  virtual void addTriangles(std::span<const double> vertices, std::span<const int32_t> indices,
                            std::span<const double> uvtData, std::span<const int32_t> colors = {},
                            const vellum::core::Ref<kite::math::KtPoint>& position = nullptr,
                            const vellum::core::Ref<kite::math::KtRect>& cameraBounds = nullptr);
  // The frame's region as two triangles.
  void addQuad(const kite::graphics::frames::KtFrame& frame, const vellum::geom::Matrix& matrix,
               const vellum::geom::ColorTransform* transform = nullptr) override;
  // Does nothing in blit mode or without triangles.
  void render(KtCamera& camera) override;
  int32_t get_numVertices() const override;
  int32_t get_numTriangles() const override;
};

}  // namespace kite::graphics::tile
