#pragma once

#include <cstdint>

namespace kite::graphics::tile {

// The tile render path's sheet of one graphic. So far the draw-call counter that the game
// object resets at the start of every tile-mode draw.
class KtTilesheet {
 public:
  KtTilesheet() = delete;

  static int32_t _DRAWCALLS;
};

}  // namespace kite::graphics::tile
