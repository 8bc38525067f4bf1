#pragma once

#include "kite/addons/ui/KtUISprite.h"
#include "kite/tile/KtTilemap.h"

namespace com::corvanta::vexil {

// Lets a tile map stand in a sprite group (the world map's touch-hide layers): the group's
// update, drawing, hiding and destruction go to the tile map. The wrapper has no picture, and
// its position, alpha, colour and scale never reach the tile map, which stays where it was
// placed before wrapping.
class KtHackTileSprite : public kite::addons::ui::KtUISprite {
 public:
  // Takes the name of a named tile map (none for any other).
  void init(const vellum::core::Ref<kite::tile::KtTilemap>& tilemap);

  // Set once; destroy keeps the reference.
  vellum::core::Ref<kite::tile::KtTilemap> tilemap;

  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  // The tile map's answer becomes the wrapper's own flag.
  bool set_visible(bool value) override;
};

}  // namespace com::corvanta::vexil
