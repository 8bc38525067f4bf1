#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system::debug {

// The debugger window's resize grip, 10 by 10: diagonal stripes, each a black line beside a
// white one at alpha 0xA6, filling the lower-right triangle (x + y of 9 and more). Made with
// any size, which the decoded picture then replaces.
class GraphicWindowHandle : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicWindowHandle)
 public:
  static constexpr const char* resourceName =
      "__ASSET__:bitmap_kite_system_debug__Window_GraphicWindowHandle";
  static constexpr int32_t WIDTH = 10;
  static constexpr int32_t HEIGHT = 10;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system::debug
