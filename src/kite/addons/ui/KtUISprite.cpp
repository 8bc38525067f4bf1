#include "kite/addons/ui/KtUISprite.h"

namespace kite::addons::ui {

void KtUISprite::init(double x, double y, const kite::system::KtGraphicAsset& asset) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtSprite::init(x, y, asset);
}

KtSprite& KtUISprite::loadGraphic(const kite::system::KtGraphicAsset& graphic, bool animated,
                                  int32_t width, int32_t height) {
  return KtSprite::loadGraphic(graphic, animated, width, height);
}

void KtUISprite::resize(double width, double height) {
  set_width(width);
  set_height(height);
}

}  // namespace kite::addons::ui
