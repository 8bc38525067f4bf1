#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::ui {

// The button's default picture, "kite/images/ui/button.png": 80 by 60, three frames of 80 by
// 20 stacked from the top (normal, highlight, pressed). Each is a grey bevel in a black
// outline with clear corner pixels; the pressed one is lit from below, so it looks pushed in.
class GraphicButton : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicButton)
 public:
  static constexpr const char* resourceName = "__ASSET__:image___ASSET__kite_images_ui_button_png";
  static constexpr int32_t WIDTH = 80;
  static constexpr int32_t FRAME_HEIGHT = 20;
  static constexpr int32_t FRAMES = 3;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::ui
