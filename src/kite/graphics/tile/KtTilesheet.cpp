#include "kite/graphics/tile/KtTilesheet.h"

namespace kite::graphics::tile {

constinit int32_t KtTilesheet::_DRAWCALLS = 0;

}  // namespace kite::graphics::tile
