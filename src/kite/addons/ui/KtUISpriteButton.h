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
