#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace skillArt {

// The alpha (0 to 1, rounded) over the colour's red, green and blue.
uint32_t argb(double a, uint32_t rgb);
// Paints `frames` frames of w × h side by side, the field given u, v (0 to 1) across each
// frame; shared by the generated sheets of the skill and hero art.
vellum::core::Ref<vellum::display::BitmapData> sheet(
    int32_t w, int32_t h, int32_t frames,
    const std::function<uint32_t(int32_t frame, double u, double v)>& field);

// The skill art in the high-definition folder: the orb sheet (one row of eight 86 × 86
// frames: per kind a locked and an open orb), the point box (two 36 × 36 frames), the orb
// outline (two 90 × 90 frames), the soft vertical gradient, the sample skills' icons (plain
// and "_white") and the sample spell's icon with the locked spell's "x".
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace skillArt
