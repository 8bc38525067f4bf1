#pragma once

#include <cstdint>

namespace kite::addons::editors::tiled {

// One global tile id of a layer's data, split into the id and its flip and rotation.
class TiledTile {
 public:
  static constexpr uint32_t FLIPPED_HORIZONTAL = 0x80000000u;
  static constexpr uint32_t FLIPPED_VERTICAL = 0x40000000u;
  static constexpr uint32_t FLIPPED_DIAGONAL = 0x20000000u;
  static constexpr int32_t ROTATE_0 = 0;
  static constexpr int32_t ROTATE_90 = 1;
  static constexpr int32_t ROTATE_270 = 2;

  explicit TiledTile(int32_t gid);
  virtual ~TiledTile() = default;
  TiledTile(const TiledTile&) = default;
  TiledTile& operator=(const TiledTile&) = default;

  // As found in the data, flags included.
  int32_t tileID;
  // Without the three flag bits.
  int32_t tilesetID;
  bool isFlipHorizontally = false;
  bool isFlipVertically = false;
  int32_t rotate = ROTATE_0;

  virtual void resolveFlipAndRotation();
  virtual int32_t resolveTilesetID() const;
};

}  // namespace kite::addons::editors::tiled
