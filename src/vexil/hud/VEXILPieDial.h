#pragma once

#include <cstdint>

#include "kite/KtSprite.h"

namespace com::corvanta::vexil {

// An amount from 0 to 1 shown as one frame of the prepared dial sheet (a growing pie of 85 ×
// 85 frames); tinted, and mirrored by default. At 0 it draws nothing.
class VEXILPieDial : public kite::KtSprite {
 public:
  static constexpr const char* IMAGE = "assets/gfx/_hd/ui/dial.png";
  static constexpr int32_t FRAME_SIZE = 85;

  void init(double x = 0, double y = 0, uint32_t color = 0xFF000000u, bool mirror = true);

  double amount = 1;
  // The sheet's intended frame count; the frame chosen uses the loaded sheet's own count.
  int32_t pieFrames = 36;

  void draw() override;
  // Clamped to 0..1 (NaN gives 0); the frame is trunc(frames × amount − 1), so 0 selects none (−1).
  virtual double set_amount(double value);
};

}  // namespace com::corvanta::vexil
