#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug {

// A solid white triangle pointing left: its base the right edge, its tip the middle of the left
// edge.
// 11 by 11, whatever size it is made with; without its resource it stays as made.
class GraphicArrowLeft : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicArrowLeft)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_system_debug_GraphicArrowLeft";
  static constexpr int32_t WIDTH = 11;
  static constexpr int32_t HEIGHT = 11;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug
