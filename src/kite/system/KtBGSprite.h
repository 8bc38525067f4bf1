#pragma once

#include "kite/KtSprite.h"

namespace kite::system {

// A one-pixel sprite that paints a whole camera: its white pixel, tinted by the colour
// transform, is stretched to each camera's size. Sub-states paint their background with it
// in tile rendering.
class KtBGSprite : public KtSprite {
  VELLUM_CLASS(KtBGSprite)
 public:
  void init();

  void draw() override;
};

}  // namespace kite::system
