#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace sweepArt {

// The global spells' tile sweep strips ("effects/fx_rubble" in both art styles): 17 square
// frames side by side (64 pixels high-resolution, 32 original), frame 0 empty, frame 16 full,
// a speckle of rubble growing in between.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace sweepArt
