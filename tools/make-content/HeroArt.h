#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace heroArt {

// The hero panel's and the spell cursor's art: the cooldown dial sheet
// ("_hd/ui/dial.png", 36 frames of 85 × 85, a pie growing clockwise from the top), the
// sample spells' icons with "x", "illegal" and the cursor arrow under "spells/" in both art
// styles (the high-resolution ones 64 pixels, the original ones 32), and the keeper's
// "battle" portraits.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace heroArt
