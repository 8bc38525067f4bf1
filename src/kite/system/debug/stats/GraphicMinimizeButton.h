#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug::stats {

// Four white arrowheads in the corners, each pointing inwards: the collapse sign.
// 10 by 10, whatever size it is made with; without its resource it stays as made.
class GraphicMinimizeButton : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicMinimizeButton)
 public:
  static constexpr const char* resourceName =
      "__ASSET__:bitmap_kite_system_debug_stats__Stats_GraphicMinimizeButton";
  static constexpr int32_t WIDTH = 10;
  static constexpr int32_t HEIGHT = 10;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug::stats
