#pragma once

// Windows taller than the game's 1,080 rows, which show its picture magnified: whole multiples
// of the picture, sizes whose picture is no whole number of pixels wide (the last column of the
// window left black), one whose quotient of doubles fell short of 1,080 rows, tall and narrow
// ones, and every size about the 1,080-row step; and what a test finds dark at the edges of
// such a window's picture.

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/display/BitmapData.h"

namespace testfiles {

struct MagnifiedWindow {
  int w, h;
};

inline std::vector<MagnifiedWindow> magnifiedWindows() {
  std::vector<MagnifiedWindow> windows = {{2560, 1440}, {3840, 2160}, {1920, 1200}, {1281, 1081},
                                          {1921, 1201}, {2561, 1441}, {3456, 2234}, {3440, 1440},
                                          {2560, 1600}, {3884, 2185}, {1081, 1081}, {1200, 1920},
                                          {4097, 2161}, {1366, 1082}};
  for (int h = 1081; h <= 1085; ++h)
    for (int w = 1920; w <= 1930; ++w) windows.push_back({w, h});
  return windows;
}

// The light of a column or a row of a picture: the sum of its pixels' channels.
inline int64_t lineLight(const vellum::display::BitmapData& picture, int32_t at, bool column) {
  int64_t sum = 0;
  const int32_t n = column ? picture.height() : picture.width();
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t p = column ? picture.getPixel32(at, i) : picture.getPixel32(i, at);
    sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
  }
  return sum;
}

// What is dark at the picture's right and bottom edges: each of its last two columns and rows
// off the light of the one beside it by more than a tenth, or any of the last four black. Empty
// when the picture is whole to its edges.
inline std::string darkEdges(const vellum::display::BitmapData& picture) {
  std::string faults;
  for (const bool column : {true, false}) {
    const int32_t last = (column ? picture.width() : picture.height()) - 1;
    const std::string what = column ? "column " : "row ";
    for (int32_t k = 0; k < 2; ++k) {
      const int64_t light = lineLight(picture, last - k, column);
      const int64_t beside = lineLight(picture, last - k - 1, column);
      if (10 * (light > beside ? light - beside : beside - light) > beside)
        faults += what + std::to_string(last - k) + " at " + std::to_string(light) + " beside " +
                  std::to_string(beside) + "; ";
    }
    for (int32_t k = 0; k < 4; ++k)
      if (lineLight(picture, last - k, column) == 0)
        faults += what + std::to_string(last - k) + " black; ";
  }
  return faults;
}

}  // namespace testfiles
