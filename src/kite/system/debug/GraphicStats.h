#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug {

// A bar chart: three white bars 2 pixels wide on one base line, 3, 6 and 8 pixels high.
// 11 by 11, whatever size it is made with; without its resource it stays as made.
class GraphicStats : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicStats)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_system_debug_GraphicStats";
  static constexpr int32_t WIDTH = 11;
  static constexpr int32_t HEIGHT = 11;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug
