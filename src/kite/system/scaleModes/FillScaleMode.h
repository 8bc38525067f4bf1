#pragma once

#include "kite/system/scaleModes/BaseScaleMode.h"

namespace kite::system::scaleModes {

// Stretches the game over the whole window, pinned to its top-left corner.
class FillScaleMode : public BaseScaleMode {
  VELLUM_CLASS(FillScaleMode)
 public:
  void updateGamePosition() override;
};

}  // namespace kite::system::scaleModes
