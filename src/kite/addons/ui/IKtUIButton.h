#pragma once

namespace kite::addons::ui {

// What every UI button is; the label kinds are the text button and the sprite button.
class IKtUIButton {
 public:
  virtual ~IKtUIButton() = default;
};

}  // namespace kite::addons::ui
