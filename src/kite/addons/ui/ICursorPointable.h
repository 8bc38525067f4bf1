#pragma once

namespace kite::addons::ui {

// A widget the keyboard and gamepad cursor can point at.
class ICursorPointable {
 public:
  virtual ~ICursorPointable() = default;
  // A hidden hotspot, found by the pointer alone: the cursor's lists pass it by, so the finger
  // never stops where nothing is drawn.
  bool pointerOnly = false;
};

}  // namespace kite::addons::ui
