#pragma once

#include "loom/graphics/Image.h"

// The default graphic of the engine's button, "kite/images/ui/button.png": 80 by 60 pixels,
// three frames of 80 by 20 stacked from the top (up, over, down), drawn by code and embedded
// in the program as a PNG.
class __ASSET__kite_images_ui_button_png : public loom::graphics::Image {
  VELLUM_CLASS(__ASSET__kite_images_ui_button_png)
 public:
  static constexpr const char* resourceName = "__ASSET__:image___ASSET__kite_images_ui_button_png";
  static constexpr int32_t WIDTH = 80;
  static constexpr int32_t FRAME_HEIGHT = 20;
  static constexpr int32_t FRAMES = 3;
  void init();
};
