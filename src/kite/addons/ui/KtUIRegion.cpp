/*
 * Builds a blank rectangle whose init lifts each side to at least 1, so a size of 0 by 40 becomes
 * 1 by 40.
 */
#include "kite/addons/ui/KtUIRegion.h"

#include <algorithm>

namespace kite::addons::ui {

void KtUIRegion::init(double x, double y, double width, double height) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtSprite::init(x, y);
  makeGraphic(1, 1, 0x00000000, false);
  resize(std::max(1.0, width), std::max(1.0, height));
}

void KtUIRegion::resize(double width, double height) {
  set_width(width);
  set_height(height);
}

}  // namespace kite::addons::ui
