#pragma once

#include "kite/KtSprite.h"
#include "vellum/display/ScaledRows.h"

namespace com::corvanta::vexil {

// A sprite for a picture that stands still while it is drawn scaled (a scene's background and
// portraits while a line waits): in blit mode its scaled draw keeps the sampled rows and, while
// its pixels, place, scale and the camera stay the same, only blends them again instead of
// sampling the picture every frame. Any change samples afresh; the picture is the same either way.
// The rows cost the sprite's size on screen.
class StillSprite : public kite::KtSprite {
 public:
  // Off: drawn as any sprite, sampled every frame.
  bool keeping = true;

  void destroy() override;
  void drawComplex(const vellum::core::Ref<kite::KtCamera>& camera) override;
  // Lets the kept rows go: a picture put away until it is shown again.
  void letGo() { _rows.clear(); }
  bool keepsRows() const { return !_rows.empty(); }

 private:
  vellum::display::ScaledRows _rows;
};

}  // namespace com::corvanta::vexil
