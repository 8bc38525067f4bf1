// tools/display-demo's stepper and swatch scene, run headless in both render modes: the events
// its scripted clicks bring (plus of the percent stepper twice, then a swatch), and its last
// frame against the reference picture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace {

namespace fs = std::filesystem;

// The part of the window the scene draws in.
constexpr int32_t WIDTH = 140, HEIGHT = 150;

std::vector<std::string> run(const std::string& mode, const fs::path& shot, int* status) {
  // Our own folder and the build's tool path: no outside text reaches the shell. The demo
  // keeps its scene until the process ends, which a leak check at exit would count.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                              "' --scene stepper_swatches --frames 50 --render " + mode +
                              " --screenshot '" + shot.string() + "'";
  std::vector<std::string> lines;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("event ", 0) == 0) lines.push_back(line);
  }
  *status = ::pclose(out);
  return lines;
}

TEST(StepperSwatchesSceneTest, ScriptedClicksStepTheShareAndPickASwatch) {
  const fs::path dir =
      fs::temp_directory_path() / ("evig-stepper-swatches-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* mode : {"blit", "tile"}) {
    const fs::path shot = dir / (std::string(mode) + ".png");
    int status = -1;
    const auto lines = run(mode, shot, &status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    const std::vector<std::string> expected = {
        "event click_numeric_stepper 0.3",  "event change_numeric_stepper 0.3",
        "event click_numeric_stepper 0.35", "event change_numeric_stepper 0.35",
        "event click_color_swatch_selecter (#A0E0F0,#4090C0,#285880,#142C40,name=tide)",
    };
    EXPECT_EQ(lines, expected) << mode;
    auto frame = vellum::display::BitmapData::fromFile(shot.string());
    ASSERT_TRUE(frame) << mode;
    auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
    picture->copyPixels(*frame, {0, 0, double(WIDTH), double(HEIGHT)}, vellum::geom::Point(0, 0));
    EXPECT_TRUE(matchesGolden(*picture, "tests/kite/addons/ui/golden/stepper-swatches.png"))
        << mode;
  }
  fs::remove_all(dir);
}

}  // namespace
