/*
 * Splits a raw gid into a plain id and a flip and rotation pair, both worked out once in the
 * constructor.
 */
#include "kite/addons/editors/tiled/TiledTile.h"

namespace kite::addons::editors::tiled {

TiledTile::TiledTile(int32_t gid) : tileID(gid), tilesetID(0) {
  tilesetID = resolveTilesetID();
  resolveFlipAndRotation();
}

int32_t TiledTile::resolveTilesetID() const {
  // Clears the top three bits: 0x80000005 gives 5. The unsigned cast keeps the mask off a negative
  // int32_t.
  return static_cast<int32_t>(static_cast<uint32_t>(tileID) & 0x1FFFFFFFu);
}

void TiledTile::resolveFlipAndRotation() {
  const auto bits = static_cast<uint32_t>(tileID);
  const bool h = (bits & FLIPPED_HORIZONTAL) != 0;
  const bool v = (bits & FLIPPED_VERTICAL) != 0;
  const bool d = (bits & FLIPPED_DIAGONAL) != 0;
  // Three rotations and the flips express the eight orientations; there is no half turn.
  if (!d) {
    isFlipHorizontally = h;
    isFlipVertically = v;
    rotate = ROTATE_0;
  } else if (h && v) {
    isFlipHorizontally = true;
    isFlipVertically = false;
    rotate = ROTATE_270;
  } else if (h) {
    // A gid of 0xA0000005 has the diagonal and horizontal bits set and lands here: id 5, one
    // quarter turn, no flip.
    isFlipHorizontally = false;
    isFlipVertically = false;
    rotate = ROTATE_90;
  } else if (v) {
    isFlipHorizontally = false;
    isFlipVertically = false;
    rotate = ROTATE_270;
  } else {
    isFlipHorizontally = false;
    isFlipVertically = true;
    rotate = ROTATE_270;
  }
}

}  // namespace kite::addons::editors::tiled
