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
// and the terrain's layer images "assets/maps/overworld_<value>.png" (a pixel a cell, 96 x 54:
// 1920 x 1080 at scale 1).
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

// The Tiled overworld of the HD style: the images of "assets/tiled/overworld/map.tmx" (terrain
// tiles, props), its base pieces "mip/<level>/<n>.png" (a ground picture of 2560 x 1440 cut
// into 4 x 3 pieces, at the levels 1_00, 0_67 and 0_50), and the feature images
// "worldmap/{bridge,well,roof}" of both styles that the index's features name.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> tiledImages();
// The map file itself: 64 x 36 tiles of 40 pixels, the layers "terrain" (tiles), "dots",
// "trees", "bridge_left" and "roof" (objects).
std::vector<std::pair<std::string, std::string>> tiledTexts();

}  // namespace worldMapArt
