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
// and the terrain's layer images "assets/maps/overworld_<value>.png" (a pixel a cell, 128 x 72:
// 2560 x 1440 at scale 1).
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

// The Tiled overworld of the HD style: the images of "assets/tiled/overworld/map.tmx" (the
// terrains' tiles "tiles/<value>_<n>.png", props), its base pieces "mip/<level>/<n>.png" (a
// ground of grass of 5120 x 2880 cut into 8 x 6 pieces, at the levels 1_00, 0_67 and 0_50),
// and the feature images "worldmap/{bridge,well,roof}" of both styles that the index's
// features name.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> tiledImages();
// The map file itself: the terrain's layer images' land, 128 x 72 tiles of 40 pixels, the tile
// layers "terrain" (water), "forest" and "road", and the object layers "trees", "dots",
// "bridge_left" and "roof".
std::vector<std::pair<std::string, std::string>> tiledTexts();

}  // namespace worldMapArt
