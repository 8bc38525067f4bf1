#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace worldMapArt {

// The world map's node spheres "worldmap/{red,blue,gold,purple,black}sphere" (four square
// frames stacked: plain, pointed at, current node, current node pointed at) and the marker
// "ui/doodads/map_marker" (two frames side by side, 21 x 40 and 42 x 80), the difficulty stars
// "worldmap/star_*", the line dot "worldmap/dot" and the terrain tile sets
// "tiles/tile_overworld_<value>" (sixteen tiles in a row, ALT's order), in both art styles;
// and the terrain's layer images "assets/maps/overworld_<value>.png" (a pixel a cell, 40 x 30).
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace worldMapArt
