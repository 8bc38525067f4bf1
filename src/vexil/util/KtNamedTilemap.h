#pragma once

#include <optional>
#include <string>

#include "kite/tile/KtTilemap.h"

namespace com::corvanta::vexil {

// A tile map that remembers the Tiled layer it was made from, so the world map can find its
// feature and touch-hide layers by name.
class KtNamedTilemap : public kite::tile::KtTilemap {
  VELLUM_CLASS(KtNamedTilemap)

 public:
  void init();

  // The layer's name; none for a map not made from a layer.
  std::optional<std::string> name;
};

}  // namespace com::corvanta::vexil
