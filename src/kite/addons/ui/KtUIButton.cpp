#include "kite/addons/ui/KtUIButton.h"

#include "kite/util/KtDestroyUtil.h"

namespace kite::addons::ui {

void KtUIButton::init(double x, double y, std::optional<std::string> text) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtSprite::init(x, y);
  label = vellum::core::make<KtUIText>(0, 0, 80, text ? std::move(text) : std::string());
}

void KtUIButton::destroy() {
  label = kite::util::KtDestroyUtil::destroy(label);
  KtSprite::destroy();
}

}  // namespace kite::addons::ui
