#pragma once

#include "kite/ui/GraphicButton.h"
#include "loom/graphics/Image.h"

// The default graphic of the engine's button, "kite/images/ui/button.png": the engine's
// picture (kite::ui::GraphicButton), embedded in the program as a PNG.
class __ASSET__kite_images_ui_button_png : public loom::graphics::Image {
  VELLUM_CLASS(__ASSET__kite_images_ui_button_png)
 public:
  static constexpr const char* resourceName = kite::ui::GraphicButton::resourceName;
  void init();
};
