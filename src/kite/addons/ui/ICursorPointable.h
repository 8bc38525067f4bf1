#pragma once

namespace kite::addons::ui {

// A widget the keyboard and gamepad cursor can point at.
class ICursorPointable {
 public:
  virtual ~ICursorPointable() = default;
};

}  // namespace kite::addons::ui
