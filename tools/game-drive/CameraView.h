#pragma once

#include "kite/KtCamera.h"
#include "kite/math/KtPoint.h"

namespace gameDrive {

// Where a camera shows its world in the game: its scroll for a layer, then its zoom about its
// middle and its place (a battle's camera stands centred in a window wider than the battle).
// Game pixels are the window's up to 1,080 rows.
struct CameraView {
  double x = 0, y = 0, zoom = 1, originX = 0, originY = 0, scrollX = 0, scrollY = 0;
  // The part of the game the camera shows: what it draws outside is cut.
  double viewX = 0, viewY = 0, viewW = 0, viewH = 0;

  // The camera's view, or the whole game for none.
  static CameraView of(const kite::KtCamera* camera);
  // The game pixel showing the camera's point X,Y of a layer of that scroll factor (none: no
  // scroll).
  double gameX(double worldX, const kite::math::KtPoint* scrollFactor) const {
    return (worldX - (scrollFactor ? scrollX * scrollFactor->x : 0)) * zoom + originX;
  }
  double gameY(double worldY, const kite::math::KtPoint* scrollFactor) const {
    return (worldY - (scrollFactor ? scrollY * scrollFactor->y : 0)) * zoom + originY;
  }
};

}  // namespace gameDrive
