#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIWidget.h"

namespace kite::addons::ui {

// The button whose `label` is any sprite (may be null, may be a sprite group holding texts).
// For now the widget identity and the label; the button's states come with the button set.
class KtUISpriteButton : public KtSprite, public IKtUIWidget, public IKtUIButton {
 public:
  void init(double x = 0, double y = 0, const vellum::core::Ref<KtSprite>& label = nullptr);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;
  vellum::core::Ref<KtSprite> label;

  void destroy() override;

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
