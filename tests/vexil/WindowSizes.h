#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace com::corvanta::vexil::testing {

// The window sizes players meet, the 800 x 600 design first: what scales with the window is
// checked at each.
struct WindowSize {
  int32_t width, height;
  // "WxH", as the game's -window option takes it.
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// A row in a test's line: its size, not its bytes.
inline void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.name(); }
inline constexpr WindowSize WINDOW_SIZES[] = {
    {800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}};
// The design, the default window and full screen.
inline constexpr WindowSize DESIGN_DEFAULT_FULL[] = {{800, 600}, {1280, 720}, {1920, 1080}};

// A fixture whose game takes the test's window size: the fixture's stageWidth and stageHeight
// are set before its SetUp starts the game.
template <class Fixture>
class AtWindowSize : public Fixture, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    this->stageWidth = this->GetParam().width;
    this->stageHeight = this->GetParam().height;
    Fixture::SetUp();
  }
};

// "WxH", the name of a test of one size.
inline std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
  return info.param.name();
}

}  // namespace com::corvanta::vexil::testing
