#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kite::addons::ui {

// What code that handles widgets without knowing their class reads and writes: the size, the
// widget's name in its layout and whether it reports its events to the UI event bus. The
// sprite members come from the engine sprite each widget is (the popup stores its own).
class IKtUIWidget {
 public:
  virtual ~IKtUIWidget() = default;
  virtual double get_width() = 0;
  virtual double set_width(double value) = 0;
  virtual double get_height() = 0;
  virtual double set_height(double value) = 0;
  virtual std::optional<std::string> get_name() = 0;
  virtual std::optional<std::string> set_name(std::optional<std::string> value) = 0;
  virtual bool get_broadcastToKtUI() = 0;
  virtual bool set_broadcastToKtUI(bool value) = 0;
};

}  // namespace kite::addons::ui

// The widget accessors every widget writes alike, to put in its public section: the name and
// the bus flag from its own public fields `name` and `broadcastToKtUI`...
#define KT_UI_WIDGET_FIELD_ACCESSORS                                                           \
  std::optional<std::string> get_name() override { return name; }                            \
  std::optional<std::string> set_name(std::optional<std::string> value) override {            \
    return name = std::move(value);                                                           \
  }                                                                                           \
  bool get_broadcastToKtUI() override { return broadcastToKtUI; }                             \
  bool set_broadcastToKtUI(bool value) override { return broadcastToKtUI = value; }

// ...and with them the size of the engine sprite `Sprite` the widget is.
#define KT_UI_WIDGET_ACCESSORS(Sprite)                                                         \
  double get_width() override { return Sprite::get_width(); }                                 \
  double set_width(double value) override { return Sprite::set_width(value); }                \
  double get_height() override { return Sprite::get_height(); }                               \
  double set_height(double value) override { return Sprite::set_height(value); }              \
  KT_UI_WIDGET_FIELD_ACCESSORS
