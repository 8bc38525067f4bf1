#pragma once

#include "kite/system/scaleModes/BaseScaleMode.h"

namespace kite::system::scaleModes {

// Keeps the game at its own size, placed by the alignments inside the window.
class FixedScaleMode : public BaseScaleMode {
  VELLUM_CLASS(FixedScaleMode)
 public:
  void updateGameSize(int32_t width, int32_t height) override;
};

}  // namespace kite::system::scaleModes
