#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/text/KtText.h"

namespace kite::addons::ui {

// The text widget of the UI layer: an engine text sprite a layout can name.
class KtUIText : public kite::text::KtText, public IKtUIWidget {
 public:
  void init(double x = 0, double y = 0, double fieldWidth = 0,
            std::optional<std::string> text = std::nullopt, int32_t size = 8,
            bool embeddedFont = true);

  bool broadcastToKtUI = true;
  std::optional<std::string> name;

  double get_width() override { return KtText::get_width(); }
  double set_width(double value) override { return KtText::set_width(value); }
  double get_height() override { return KtText::get_height(); }
  double set_height(double value) override { return KtText::set_height(value); }
  std::optional<std::string> get_name() override { return name; }
  std::optional<std::string> set_name(std::optional<std::string> value) override {
    return name = std::move(value);
  }
  bool get_broadcastToKtUI() override { return broadcastToKtUI; }
  bool set_broadcastToKtUI(bool value) override { return broadcastToKtUI = value; }
};

}  // namespace kite::addons::ui
