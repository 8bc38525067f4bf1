#pragma once

// Windows taller than the game's 1,080 rows, which show its picture magnified: whole multiples
// of the picture, sizes whose picture is no whole number of pixels wide (the last column of the
// window left black), one whose quotient of doubles fell short of 1,080 rows, tall and narrow
// ones, and every size about the 1,080-row step; and what a test finds dark at the edges of
// such a window's picture.

#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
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

// The rows of a window's picture that hold any light: [first, last + 1), or empty.
inline std::pair<int32_t, int32_t> litRows(const vellum::display::BitmapData& picture) {
  int32_t first = -1, last = -1;
  for (int32_t y = 0; y < picture.height(); ++y)
    if (lineLight(picture, y, false) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? std::pair{0, 0} : std::pair{first, last + 1};
}

// What is dark at the picture's right and bottom edges: each of its last two columns and rows
// off the light of the one beside it by more than a tenth, or any of the last four black. Empty
// when the picture is whole to its edges. A window narrower than 4:3 shows the game as a box as
// wide as the window and three quarters of it high, centred down between black bands: there the
// box's edges are judged, and the bands (even within a few rows of rounding, none lit).
// `columns` false judges the rows alone (a screen that stands 4:3 between side bars in a wider
// window).
inline std::string darkEdges(const vellum::display::BitmapData& window, bool columns = true) {
  std::string faults;
  int32_t top = 0, bottom = window.height();
  if (int64_t(window.width()) * 3 < int64_t(window.height()) * 4) {
    std::tie(top, bottom) = litRows(window);
    const int32_t box = window.width() * 3 / 4, slack = 2 + window.height() / 1080 * 2;
    if (std::abs((bottom - top) - box) > slack || std::abs(top - (window.height() - bottom)) > 2)
      faults += "the game in rows " + std::to_string(top) + ".." + std::to_string(bottom) +
                ", not a box " + std::to_string(box) + " high centred down; ";
    if (bottom - top < 8) return faults;
  }
  const auto light = [&](int32_t at, bool column) {
    if (!column) return lineLight(window, top + at, false);
    int64_t sum = 0;
    for (int32_t y = top; y < bottom; ++y) {
      const uint32_t p = window.getPixel32(at, y);
      sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    }
    return sum;
  };
  for (const bool column : {true, false}) {
    if (column && !columns) continue;
    const int32_t last = (column ? window.width() : bottom - top) - 1;
    const std::string what = column ? "column " : "row ";
    for (int32_t k = 0; k < 2; ++k) {
      const int64_t here = light(last - k, column);
      const int64_t beside = light(last - k - 1, column);
      if (10 * (here > beside ? here - beside : beside - here) > beside)
        faults += what + std::to_string(last - k + (column ? 0 : top)) + " at " +
                  std::to_string(here) + " beside " + std::to_string(beside) + "; ";
    }
    for (int32_t k = 0; k < 4; ++k)
      if (light(last - k, column) == 0)
        faults += what + std::to_string(last - k + (column ? 0 : top)) + " black; ";
  }
  return faults;
}

}  // namespace testfiles
