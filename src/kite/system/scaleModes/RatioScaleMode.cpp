#include "kite/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes {

void RatioScaleMode::init(bool fillScreen_) {
  BaseScaleMode::init();
  fillScreen = fillScreen_;
}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  double ratio = static_cast<double>(KtG::width) / KtG::height;
  double windowRatio = static_cast<double>(width) / height;
  bool fitWidth = ratio > windowRatio;
  if (fillScreen) fitWidth = !fitWidth;
  if (fitWidth) {
    gameSize->set_x(width);
    gameSize->set_y(std::floor(gameSize->x / ratio));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(std::floor(ratio * gameSize->y));
  }
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::RatioScaleMode,
                    "kite.system.scaleModes.RatioScaleMode",
                    kite::system::scaleModes::BaseScaleMode) {
  using kite::system::scaleModes::RatioScaleMode;
  c.field("fillScreen", &RatioScaleMode::fillScreen).constructor();
}
