#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace com::corvanta::vexil::testing {

// The window sizes a picture is checked at against its 800 x 600 self, and their test names.
struct WindowSize {
  int32_t w, h;
};

inline auto windowSizes() {
  return ::testing::Values(WindowSize{800, 600}, WindowSize{1024, 768}, WindowSize{1280, 720},
                           WindowSize{1366, 768}, WindowSize{1920, 1080});
}

inline std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

}  // namespace com::corvanta::vexil::testing
