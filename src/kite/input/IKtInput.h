#pragma once

namespace kite::input {

// Anything that reads like an input record: keys, buttons, touches.
class IKtInput {
 public:
  virtual ~IKtInput() = default;
  virtual bool get_justReleased() const = 0;
  virtual bool get_released() const = 0;
  virtual bool get_pressed() const = 0;
  virtual bool get_justPressed() const = 0;
};

}  // namespace kite::input
