#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace entityArt {

// The sample creatures' original-style art, by file path below the content folder: the skin
// sheets of the mire rat, the bog hulk and the three defender classes, their colour-layer
// images (white, so the skin colour tints them), the rat's palette column and the archer's
// atlas sheet. Flat-coloured figures whose pose changes from frame to frame, the same on every
// machine.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

// Text files by path: the archer's Sparrow atlas description.
std::vector<std::pair<std::string, std::string>> texts();

}  // namespace entityArt
