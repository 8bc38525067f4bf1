#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system {

// The picture of an on-screen pad, 399 by 183: five action buttons (A, B, C, X, Y), four
// direction buttons, each as three faces (plain, lighter, smaller), and an analog stick's base
// and thumb, at the regions VirtualInputData lists. Made with any width and height, which the
// decoded picture then replaces.
class GraphicVirtualInput : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicVirtualInput)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_system_GraphicVirtualInput";
  static constexpr int32_t WIDTH = 399;
  static constexpr int32_t HEIGHT = 183;

  void init(int32_t width = 0, int32_t height = 0, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // The picture the resource holds, drawn.
  static vellum::core::Ref<vellum::display::BitmapData> draw();
};

}  // namespace kite::system
