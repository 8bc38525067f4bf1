#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug {

// A white diagonal cross from corner to corner, anti-aliased: the close sign.
// 8 by 8, whatever size it is made with; without its resource it stays as made.
class GraphicCloseButton : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicCloseButton)
 public:
  static constexpr const char* resourceName =
      "__ASSET__:bitmap_kite_system_debug_GraphicCloseButton";
  static constexpr int32_t WIDTH = 8;
  static constexpr int32_t HEIGHT = 8;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug
