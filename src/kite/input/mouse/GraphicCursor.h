#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::input::mouse {

// The mouse's default cursor: a 24 by 32 arrow whose tip, the hot spot, is the top-left
// pixel. Made with any width and height, which the decoded picture then replaces.
class GraphicCursor : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicCursor)
 public:
  static constexpr const char* resourceName =
      "__ASSET__:bitmap_kite_input_mouse__KtMouse_GraphicCursor";
  static constexpr int32_t WIDTH = 24;
  static constexpr int32_t HEIGHT = 32;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn: a dark outline about two pixels wide around a
  // light-grey left half and a white right half, with soft edges.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::input::mouse
