#include "kite/addons/ui/KtUISpriteButton.h"

#include "kite/util/KtDestroyUtil.h"

namespace kite::addons::ui {

void KtUISpriteButton::init(double x, double y, const vellum::core::Ref<KtSprite>& label_) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtSprite::init(x, y);
  label = label_;
}

void KtUISpriteButton::destroy() {
  label = kite::util::KtDestroyUtil::destroy(label);
  KtSprite::destroy();
}

}  // namespace kite::addons::ui
