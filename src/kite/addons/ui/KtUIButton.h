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

  double get_width() override { return KtSprite::get_width(); }
  double set_width(double value) override { return KtSprite::set_width(value); }
  double get_height() override { return KtSprite::get_height(); }
  double set_height(double value) override { return KtSprite::set_height(value); }
  std::optional<std::string> get_name() override { return name; }
  std::optional<std::string> set_name(std::optional<std::string> value) override {
    return name = std::move(value);
  }
  bool get_broadcastToKtUI() override { return broadcastToKtUI; }
  bool set_broadcastToKtUI(bool value) override { return broadcastToKtUI = value; }
};

}  // namespace kite::addons::ui
