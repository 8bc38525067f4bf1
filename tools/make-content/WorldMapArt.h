#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace worldMapArt {

// The world map's node spheres "worldmap/{red,blue,gold,purple,black}sphere" (four square
// frames stacked: plain, pointed at, current node, current node pointed at) and the marker
// "ui/doodads/map_marker" (two frames side by side, 21 x 40 and 42 x 80), in both art styles.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace worldMapArt
