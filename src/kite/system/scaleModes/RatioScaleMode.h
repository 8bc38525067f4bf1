#pragma once

#include "kite/system/scaleModes/BaseScaleMode.h"

namespace kite::system::scaleModes {

// Keeps the game's aspect ratio: with borders on one axis, or, with fillScreen, covering the
// window and cropped on one axis.
class RatioScaleMode : public BaseScaleMode {
  VELLUM_CLASS(RatioScaleMode)
 public:
  void init(bool fillScreen = false);

  bool fillScreen = false;

  void updateGameSize(int32_t width, int32_t height) override;
};

}  // namespace kite::system::scaleModes
