#pragma once

// Windows taller than the game's 1,080 rows, which show its picture magnified: whole multiples
// of the picture, sizes whose picture is no whole number of pixels wide (the last column of the
// window left black), one whose quotient of doubles fell short of 1,080 rows, tall and narrow
// ones, and every size about the 1,080-row step.

#include <vector>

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

}  // namespace testfiles
