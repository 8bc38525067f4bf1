#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace mapImages {

// The sample battle map's picture (from its text picture, one character a square) and the art
// the battle maps draw with: tile and doodad sheets, the feature images, the walk map strip,
// the sigils, the selection box and the crater. By file path below the content folder.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> all();

// The picture of a text picture: rows of panels split by "|", lines starting "#" skipped; a
// character of the table its colour, any other black.
vellum::core::Ref<vellum::display::BitmapData> fromText(const std::string& text);

}  // namespace mapImages
