#include "kite/addons/ui/KtUISprite.h"

namespace kite::addons::ui {

void KtUISprite::init(double x, double y, const kite::system::KtGraphicAsset& asset) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtSprite::init(x, y, asset);
}

void KtUISprite::resize(double width, double height) {
  set_width(width);
  set_height(height);
}

}  // namespace kite::addons::ui
