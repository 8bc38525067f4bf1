/*
 * Tags a layer with the kind of element it came from.
 */
#pragma once

namespace kite::addons::editors::tiled {

enum class TiledLayerType { TILE = 0, OBJECT = 1, IMAGE = 2 };

}  // namespace kite::addons::editors::tiled
