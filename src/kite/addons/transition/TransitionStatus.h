#pragma once

#include <cstdint>

namespace kite::addons::transition {

// What a tile shows, and what an effect is started with: IN covers (ends FULL), any other
// start uncovers (ends EMPTY). NO_STATUS is also a tile's "nothing pending".
enum class TransitionStatus : int32_t { NO_STATUS = -1, IN = 0, OUT = 1, EMPTY = 2, FULL = 3 };

}  // namespace kite::addons::transition
