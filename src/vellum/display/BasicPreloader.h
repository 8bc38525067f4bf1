#pragma once

#include <cstdint>

#include "vellum/display/Sprite.h"

namespace vellum::display {

// The default preloader display: a thin progress bar across the middle of the stage.
class BasicPreloader : public Sprite {
  VELLUM_CLASS(BasicPreloader)
 public:
  void init();

  // Redraws the bar for `loaded` of `total` bytes (or items) against the stage's size.
  void onUpdate(int64_t loaded, int64_t total);
  void onLoaded();
};

}  // namespace vellum::display
