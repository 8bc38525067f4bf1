#pragma once

namespace kite::addons::ui {

// A widget that takes clicks; while skipButtonUpdate is set it leaves its button state alone
// (the layout engine mutes everything but an open drop-down menu this way).
class IKtUIClickable {
 public:
  virtual ~IKtUIClickable() = default;
  virtual bool skipButtonUpdate() const = 0;
  virtual bool set_skipButtonUpdate(bool skip) = 0;
};

}  // namespace kite::addons::ui
