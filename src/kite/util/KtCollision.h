#pragma once

#include <cstdint>

#include "kite/group/KtTypedGroup.h"
#include "vellum/core/Ref.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite {
class KtCamera;
class KtSprite;
}  // namespace kite

namespace kite::util {

// Collision questions the box tests cannot answer: whether two sprites overlap in a pixel
// opaque enough in both, whether a point hits an opaque enough pixel of a sprite, and four
// solid walls around or inside a camera's view. Opacity is the alpha (0 … 255) of the
// sprites' current frame pixels against a tolerance: a pixel counts when its alpha is at
// least the tolerance.
//
// The scratch statics make these functions not re-entrant; the engine calls them from its one
// thread.
class KtCollision {
 public:
  KtCollision() = delete;

  static vellum::geom::Point pointA;
  static vellum::geom::Point pointB;
  static vellum::geom::Point centerA;
  static vellum::geom::Point centerB;
  static vellum::geom::Matrix matrixA;
  static vellum::geom::Matrix matrixB;
  static vellum::geom::Matrix testMatrix;
  static vellum::geom::Rectangle boundsA;
  static vellum::geom::Rectangle boundsB;

  // Positions are on the camera (the main one by default). When either sprite is turned, both
  // are drawn turned about their origins into pooled canvases; scale is not considered. A
  // sprite without frame pixels has no opaque pixel.
  static bool pixelPerfectCheck(const vellum::core::Ref<KtSprite>& first,
                                const vellum::core::Ref<KtSprite>& second,
                                int32_t alphaTolerance = 1,
                                const vellum::core::Ref<KtCamera>& camera = nullptr);
  // A world point against the sprite's box (edges inclusive) and then its unturned frame
  // pixels; the sprite's alpha counts in the tile render mode.
  static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY,
                                     const vellum::core::Ref<KtSprite>& sprite,
                                     int32_t alphaTolerance = 1);
  // Left, right, top and bottom walls, `thickness` thick, just outside the camera's view or
  // just inside it: inactive, immovable, motionless sprites with a transparent graphic of their
  // own (tile blocks without tiles). With adjustWorldBounds the world bounds become the walled
  // area.
  static vellum::core::Ref<kite::group::KtGroup> createCameraWall(
      const vellum::core::Ref<KtCamera>& camera, bool placeOutside, int32_t thickness,
      bool adjustWorldBounds = false);
};

}  // namespace kite::util
