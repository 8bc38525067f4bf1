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
// Also the talking portraits (with their mouth pictures and lights) in both art styles, the
// stitched ford's pieces and the "image_not_found" of each folder.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();
// The mouth positions and the stitched ford's descriptions, by file path.
std::vector<std::pair<std::string, std::string>> texts();

}  // namespace cutsceneArt
