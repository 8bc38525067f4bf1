#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace cutsceneArt {

// The sample cutscene's art, by file path below the content folder: the speech bubble and its
// two arrow strips (HD, drawn at twice the 800 by 600 design), the town square's background in
// both aspects and the lamp post of its left foreground. Drawn in code.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace cutsceneArt
