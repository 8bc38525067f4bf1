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
// The window shapes players meet, from a portrait display's to the widest desktop's, each at a
// size of its own, sizes whose magnified picture is no whole number of columns wide, and sizes
// whose unit (the height / 600) is fractional, so a picture scaled to the height is a fraction
// of a column off a whole width (1281x720 a column wider than the wide art at that unit). A
// window narrower than 4:3 shows the screens as a 4:3 box as wide as it, with bands above and
// below; one taller than 1,080 rows shows them magnified.
struct WindowShape {
  const char* name;
  WindowSize size;
};
inline constexpr WindowShape WINDOW_SHAPES[] = {
    {"9x16", {1080, 1920}},       {"10x16", {1200, 1920}}, {"3x4", {1200, 1600}},
    {"1x1", {1200, 1200}},        {"5x4", {1280, 1024}},   {"4x3", {1024, 768}},
    {"16x10", {1680, 1050}},      {"16x9", {1920, 1080}},  {"21x9", {2560, 1080}},
    {"32x9", {5120, 1440}},       {"odd16x9", {2047, 1151}}, {"odd16x9tall", {2733, 1537}},
    {"16x9unit128", {1366, 768}}, {"16x9unit150", {1600, 900}}, {"16x9unit144", {1536, 864}},
    {"16x10unit150", {1440, 900}}, {"16x10unit133", {1280, 800}}, {"16x9plus1", {1281, 720}}};
inline void PrintTo(const WindowShape& shape, std::ostream* out) {
  *out << shape.name << " " << shape.size.name();
}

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
