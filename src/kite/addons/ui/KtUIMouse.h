#pragma once

#include "kite/input/mouse/KtMouse.h"

namespace kite::addons::ui {

// The engine mouse with a switch for the keyboard and gamepad cursor: while
// updateGlobalScreenPosition is false a step's update keeps the global screen position the
// cursor set, and buttons, wheel and the drawn cursor update as usual.
class KtUIMouse : public kite::input::mouse::KtMouse {
 public:
  void init(vellum::display::DisplayObjectContainer* cursorContainer = nullptr);

  bool updateGlobalScreenPosition = true;

  // Only the global screen position is put back: x, y, screenX and screenY keep what the
  // hardware mouse gave until the positions are recomputed.
  void update() override;
};

}  // namespace kite::addons::ui
