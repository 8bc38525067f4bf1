#pragma once

#include <optional>
#include <string>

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
