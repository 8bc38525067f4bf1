#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"

#include "vellum/display/BitmapData.h"

namespace uiImages {

// The UI layer's stock widget images, by file path below the content folder
// ("assets/kite/kite-ui/img/button.png", ...), and the white rectangles of the high-resolution
// art and the input glyphs of two pad models ("assets/gfx/_hd/ui/glyphs/<model>/<button>.png").
// Drawn in code, the same on every machine.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> all();

// The manifest id of a generated file: the stock UI images are known by their path below
// "assets/" ("kite/kite-ui/img/button.png"), everything else by its path.
std::string manifestId(const std::string& path);

// The colour of a point in a frame's own pixel coordinates; 0 for nothing.
using Shader = std::function<uint32_t(double x, double y)>;
// Paints the frame at (ox, oy) of w × h, each pixel the average of 4 × 4 samples (colours
// weighted by their alpha), so edges are smooth and every machine gets the same bytes.
void paint(vellum::display::BitmapData& b, int32_t ox, int32_t oy, int32_t w, int32_t h,
           const Shader& shade);

}  // namespace uiImages
