#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug {

// The engine's logo in colour: four corner fields (orange, red, blue, cyan) and a green diamond
// over the centre, soft edges.
// 12 by 12, whatever size it is made with; without its resource it stays as made.
class GraphicKite : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicKite)
 public:
  static constexpr const char* resourceName =
      "__ASSET__:bitmap_kite_system_debug__KtDebugger_GraphicKite";
  static constexpr int32_t WIDTH = 12;
  static constexpr int32_t HEIGHT = 12;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug
