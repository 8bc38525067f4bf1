#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace effectArt {

// One sample effect: its name (graphic and image file), its frame size in the original art
// style (the high-definition frames are four times as large) and how many frames its
// "default" and "death" animations take, in that order along one row.
struct EffectSheet {
  const char* name;
  int32_t width, height;
  int32_t defaultFrames, deathFrames;
};
const std::vector<EffectSheet>& sheets();

// The sample effects' sheets in both art styles, and the floating numbers' glyph sheets (a
// "num" and an "all" sheet per art style, drawn from the DejaVu faces; a cell stays empty
// where the face has no glyph), by file path below the content folder.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> images();

}  // namespace effectArt
