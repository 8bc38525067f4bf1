#pragma once

#include <optional>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/IResizable.h"

namespace kite::addons::ui {

// An invisible rectangle that takes part in a layout: a name, a position and a size, shown as
// one shared transparent pixel whatever its size.
class KtUIRegion : public KtSprite, public IKtUIWidget, public IResizable {
 public:
  void init(double x = 0, double y = 0, double width = 16, double height = 16);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  // No minimum here; the image stays as it is.
  virtual void resize(double width, double height) override;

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
