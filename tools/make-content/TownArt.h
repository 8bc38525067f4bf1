#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace townArt {

// The sample town's art, by file path below the content folder: the ford market in both
// aspects, and its secret panel's pieces (HD, drawn at twice the 800 by 600 design): four
// well stones, the flute and the well's glint with its lit frame. Drawn in code.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace townArt
