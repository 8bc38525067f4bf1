#pragma once

#include "kite/system/scaleModes/shaders/ScaleShader.h"

namespace kite::system::scaleModes::shaders {

// Magnifies with one sample per pixel: the texel under the scaled position.
class Nearest : public ScaleShader {
  VELLUM_CLASS(Nearest)
 public:
  void init();

  // The program's work on the CPU, with the uniforms as they are now.
  void runPass(const vellum::display::BitmapData& image, const vellum::display::PixelRect& area,
               vellum::display::BitmapData& target, int32_t dx, int32_t dy) const override;
  vellum::display::PixelRect sampled(const vellum::display::PixelRect& area) const override;
  bool runPassOver(const vellum::display::BitmapData& image,
                   const vellum::display::PixelRect& area, vellum::display::BitmapData& target,
                   int32_t dx, int32_t dy, const vellum::display::PixelRect& clip) const override;

  static const char* const FRAGMENT_SOURCE;
};

}  // namespace kite::system::scaleModes::shaders
