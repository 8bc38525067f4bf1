#pragma once

#include <cstdint>

#include "vellum/display/BitmapData.h"

namespace kite::system {

// The engine logo as a 100 by 100 picture: an image class, made by name with a width and a
// height that the picture then replaces. The picture is a rendering of the vector logo at one
// pixel per unit, sampled at pixel centres, with the notches fully transparent.
class GraphicLogo : public vellum::display::BitmapData {
  VELLUM_CLASS(GraphicLogo)
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_kite_system_GraphicLogo";

  void init(int32_t width, int32_t height, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);
};

}  // namespace kite::system
