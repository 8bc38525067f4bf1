#include "kite/addons/ui/KtUIGroup.h"

namespace kite::addons::ui {

void KtUIGroup::init(double x, double y) {
  KtTypedSpriteGroup<KtSprite>::init(x, y);
  name = std::nullopt;
  broadcastToKtUI = true;
  autoBounds = true;
}

}  // namespace kite::addons::ui
