#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace skillArt {

// The skill art in the high-definition folder: the orb sheet (one row of eight 86 × 86
// frames: per kind a locked and an open orb), the point box (two 36 × 36 frames), the orb
// outline (two 90 × 90 frames), the soft vertical gradient, the sample skills' icons (plain
// and "_white") and the sample spell's icon with the locked spell's "x".
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace skillArt
