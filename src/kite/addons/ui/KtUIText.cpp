#include "kite/addons/ui/KtUIText.h"

namespace kite::addons::ui {

void KtUIText::init(double x, double y, double fieldWidth, std::optional<std::string> text,
                    int32_t size, bool embeddedFont) {
  broadcastToKtUI = true;
  name = std::nullopt;
  KtText::init(x, y, fieldWidth, std::move(text), size, embeddedFont);
}

}  // namespace kite::addons::ui
