// A stepper's digits stand in the middle of its field at the window sizes players meet: the
// field grows with the window more than the digits' line does, and the digits stood at its top
// (at 1,080 rows 2 px above them, 6 below). Measured on the drawn picture, after a click on the
// stepper's plus changed its text, in Options -> Audio and in the custom new game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "GameDriveRun.h"
#include "TempFolder.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowSizes.h"

namespace {

using com::corvanta::vexil::testing::WindowSize;

struct Box {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

// The box the --fit step gave the widget of the dialog ("pic"), or the --texts step the text
// ("text"), if it drew it.
std::optional<Box> boxOf(const std::string& out, const std::string& kind,
                         const std::string& widget) {
  const std::regex line("(^|\n)" + kind + " " + widget + R"re( (\d+),(\d+) (\d+)x(\d+))re");
  std::smatch m;
  if (!std::regex_search(out, m, line)) return std::nullopt;
  return Box{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
}

bool light(const vellum::display::BitmapData& p, int32_t x, int32_t y) {
  const uint32_t c = p.getPixel(x, y);
  return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) >= 600;
}
bool dark(const vellum::display::BitmapData& p, int32_t x, int32_t y) {
  const uint32_t c = p.getPixel(x, y);
  return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300;
}

// The rows of light field above and below the digits of the field whose letters begin at
// `letters` and whose right edge stands before the plus button.
struct Gaps {
  int32_t above = -1, below = -1;
};
Gaps gapsIn(const vellum::display::BitmapData& p, int32_t letters, const Box& plus) {
  int32_t right = plus.x - 1;
  const int32_t middle = plus.y + plus.h / 2;
  while (right > letters && !light(p, right, middle)) --right;
  // The field's own left edge, left of the gutter before its letters.
  int32_t left = letters - 1;
  while (left > 0 && light(p, left - 1, middle)) --left;
  // The field's first column is light from its top to its bottom (the digits start further in).
  int32_t top = middle, bottom = middle;
  while (top > 0 && light(p, left, top - 1)) --top;
  while (bottom + 1 < p.height() && light(p, left, bottom + 1)) ++bottom;
  int32_t first = -1, last = -1;
  for (int32_t y = top; y <= bottom; ++y)
    for (int32_t x = left; x <= right; ++x)
      if (dark(p, x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  if (first < 0) return {};
  return {first - top, bottom - last};
}

class GameDriveStepperDigitsTest : public ::testing::TestWithParam<WindowSize> {};

TEST_P(GameDriveStepperDigitsTest, TheDigitsStandInTheMiddleOfTheField) {
  const WindowSize window = GetParam();
  const testfiles::TempFolder dir("evig-stepper");
  const std::string audio = (dir.path() / "audio.png").string();
  const std::string custom = (dir.path() / "custom.png").string();
  const gameDriveRun::DriveRun run = gameDriveRun::drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60"
      " --click btn_options --frames 30 --click btn_audio --frames 30"
      " --click stepper_music:plus --frames 10 --fit --texts --shot '" + audio + "'"
      " --click btn_close --frames 20 --click btn_close --frames 30 --click btn_saves"
      " --until State_SaveMenu --frames 30 --click slot_1/btn_new --frames 30"
      " --click btn_custom --frames 30 --click xp:plus --frames 10 --fit --texts --shot '" + custom +
      "' -- -nosplash -window " + window.name());
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out << run.err;
  // The field, the stepper's first member, and its plus button, the second.
  struct Stepper {
    const char* dialog;
    const char* field;
    const char* plus;
    const std::string& shot;
  };
  const std::string audioOut = run.out.substr(0, run.out.find("fit Popup_NewGameCustom"));
  const std::string customOut = run.out.substr(audioOut.size());
  for (const Stepper& s :
       {Stepper{"Popup_Options_SubMenu_Audio", "stepper_music/#0", "stepper_music/#1", audio},
        Stepper{"Popup_Options_SubMenu_Audio", "stepper_sfx/#3", "stepper_sfx/#4", audio},
        Stepper{"Popup_NewGameCustom", "xp/#0", "xp/#1", custom},
        Stepper{"Popup_NewGameCustom", "gold/#3", "gold/#4", custom}}) {
    SCOPED_TRACE(std::string(s.dialog) + " " + s.field);
    const std::string& out = &s.shot == &audio ? audioOut : customOut;
    const std::optional<Box> plus = boxOf(out, "pic " + std::string(s.dialog), s.plus);
    const std::optional<Box> field = boxOf(out, "text", s.field);
    ASSERT_TRUE(plus && field) << out;
    const auto picture = vellum::display::BitmapData::fromFile(s.shot);
    ASSERT_TRUE(picture);
    const Gaps gaps = gapsIn(*picture, field->x, *plus);
    ASSERT_GE(gaps.above, 0) << "no digits beside the button";
    EXPECT_LE(std::abs(gaps.above - gaps.below), 2)
        << gaps.above << " px above the digits, " << gaps.below << " below";
  }
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, GameDriveStepperDigitsTest,
    ::testing::ValuesIn(com::corvanta::vexil::testing::WINDOW_SIZES),
    com::corvanta::vexil::testing::windowSizeName);

}  // namespace
