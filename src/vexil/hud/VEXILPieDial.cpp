#include "vexil/hud/VEXILPieDial.h"

#include <algorithm>
#include <cmath>

#include "kite/animation/KtAnimationController.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

void VEXILPieDial::init(double x_, double y_, uint32_t color_, bool mirror) {
  pieFrames = 36;
  KtSprite::init(x_, y_);
  loadGraphic(IMAGE, true, FRAME_SIZE, FRAME_SIZE, false, std::nullopt);
  set_color(color_);
  set_amount(1);
  set_antialiasing(true);
  set_flipX(mirror);
}

void VEXILPieDial::draw() {
  if (amount != 0) KtSprite::draw();
}

double VEXILPieDial::set_amount(double value) {
  // NaN (an infinite cooldown over an infinite one) shows nothing rather than an undefined frame.
  amount = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
  if (animation) animation->set_frameIndex(Conventions::toInt(numFrames * amount - 1));
  return amount;
}

}  // namespace com::corvanta::vexil
