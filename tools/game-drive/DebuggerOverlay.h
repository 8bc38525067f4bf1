#pragma once

#include <string>

#include "vellum/core/Ref.h"

namespace kite::system::debug {
class KtDebugger;
}

namespace gameDrive {

// The engine debugger put on the stage over the running game (the game itself holds none):
// a panel of system buttons with every icon, a watch, a tracker of the current screen and a
// completion list open over the screen's method names as the reflection registry lists them,
// narrowed by `filter`. Returns the overlay; `report` becomes
// "debugger windows=<n> items=<the rows' items, comma-separated>".
vellum::core::Ref<kite::system::debug::KtDebugger> openDebugger(const std::string& filter,
                                                                std::string& report);

}  // namespace gameDrive
