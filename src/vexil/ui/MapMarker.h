#pragma once

#include <string>

#include "kite/KtSprite.h"

namespace com::corvanta::vexil {

// A two-frame marker, looping at 2 frames a second, that points at something not seen yet: a
// map node with an unwatched town scene, a town button. Drawn at its own position whatever the
// camera's scroll (scroll factor 0); its owner places it.
class MapMarker : public kite::KtSprite {
 public:
  // The "_hd" art when `hd` or when the hub's sprites are high definition, else "_orig".
  void init(double scale = 1, bool hd = false);

  void destroy() override;

  // The image of the art style: "assets/gfx/_hd/ui/doodads/map_marker.png" or the "_orig" one.
  static std::string imagePath(bool hd);
};

}  // namespace com::corvanta::vexil
