#include "kite/system/scaleModes/RatioScaleMode.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite::system::scaleModes {

void RatioScaleMode::init(bool fillScreen_) {
  BaseScaleMode::init();
  fillScreen = fillScreen_;
}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  // A logical size with an empty side has no ratio to keep: the game takes no room.
  if (KtG::width <= 0 || KtG::height <= 0) {
    gameSize->set(0, 0);
    return;
  }
  double ratio = static_cast<double>(KtG::width) / KtG::height;
  // A window without height is infinitely wide for the comparison, as the division would say.
  double windowRatio =
      height > 0 ? static_cast<double>(width) / height : std::numeric_limits<double>::infinity();
  bool fitWidth = ratio > windowRatio;
  if (fillScreen) fitWidth = !fitWidth;
  // In whole numbers: a quotient of doubles can fall a hair short of the side it should give
  // back, and a window of the game's own size then scales it by a shade under 1.
  if (fitWidth) {
    gameSize->set_x(width);
    gameSize->set_y(static_cast<double>(int64_t(width) * KtG::height / KtG::width));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(static_cast<double>(int64_t(height) * KtG::width / KtG::height));
  }
}

}  // namespace kite::system::scaleModes

VELLUM_DEFINE_CLASS(kite::system::scaleModes::RatioScaleMode,
                    "kite.system.scaleModes.RatioScaleMode",
                    kite::system::scaleModes::BaseScaleMode) {
  using kite::system::scaleModes::RatioScaleMode;
  c.field("fillScreen", &RatioScaleMode::fillScreen).constructor();
}
