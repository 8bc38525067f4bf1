#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"

namespace shapeArt {

// The range rings' outline quarters "assets/gfx/_hd/ui/circle/<s>_<t>.png" for the sizes s
// 16 to 1024 and the stroke classes t 0, 4, 8: each (s / 2) x (s / 2), white, the south-east
// quarter of a circle outline whose outer edge has the diameter s, the circle's centre at the
// image's top-left corner; the stroke is t / 2 pixels wide (a hairline for t 0), antialiased.
// Four of them scaled by (d + t / 2) / s form the outline of a circle of diameter d.
std::vector<std::pair<std::string, vellum::core::Ref<vellum::display::BitmapData>>> circleOutlines();

// The stroke width in pixels of an outline image of stroke class t.
double strokeOf(int t);

}  // namespace shapeArt
