#pragma once

#include "vellum/display/Sprite.h"

namespace kite::system::ui {

// The overlay shown while the game is paused for lost focus: the stage darkened, a white
// triangle pointing right in its middle and a faint small logo in the top-left corner. A
// display object of the platform, drawn above the cameras; it starts hidden.
class KtFocusLostScreen : public vellum::display::Sprite {
  VELLUM_CLASS(KtFocusLostScreen)
 public:
  void init();

  // Redraws the overlay for the current stage size and scale-mode offset.
  virtual void draw();

  const vellum::core::Ref<vellum::display::Sprite>& logo() const { return _logo; }

 private:
  vellum::core::Ref<vellum::display::Sprite> _logo;
};

}  // namespace kite::system::ui
