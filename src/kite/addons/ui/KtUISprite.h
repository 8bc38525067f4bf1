#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"

namespace kite::addons::ui {

// The sprite of the UI layer: an engine sprite that is also a resizable widget. For now the
// widget identity and a plain resize of the hit box; scaled resizing comes with the widgets.
class KtUISprite : public KtSprite, public IKtUIWidget, public IResizable {
 public:
  void init(double x = 0, double y = 0,
            const kite::system::KtGraphicAsset& asset = kite::system::KtGraphicAsset());

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  // The layout engine and the game load through the sprite's own
  // loadGraphic(graphic, animated, width, height).

  void resize(double width, double height) override;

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
