#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUIText.h"

namespace kite::addons::ui {

// The button with a text caption: `label` is the caption's text widget. For now the widget
// identity and the label; the button's states and graphics come with the button set.
class KtUIButton : public KtSprite, public IKtUIWidget, public IKtUIButton {
 public:
  void init(double x = 0, double y = 0, std::optional<std::string> label = std::nullopt);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;
  vellum::core::Ref<KtUIText> label;

  void destroy() override;

  KT_UI_WIDGET_ACCESSORS(KtSprite)
};

}  // namespace kite::addons::ui
