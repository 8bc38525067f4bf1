#pragma once

#include <cstdint>

#include "vellum/display/Tilesheet.h"

namespace kite::graphics::tile {

// The platform's tile sheet with the engine's draw-call counter: every tile or triangle batch
// that reaches the platform adds one, and the game object clears it at the start of every
// tile-mode draw.
class KtTilesheet : public vellum::display::Tilesheet {
  VELLUM_CLASS(KtTilesheet)
 public:
  static int32_t _DRAWCALLS;

  void init(const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
};

}  // namespace kite::graphics::tile
