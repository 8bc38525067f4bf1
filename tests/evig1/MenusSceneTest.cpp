// tools/display-demo's menu scene, run headless in both render modes: what its scripted clicks
// report, and its last frame against the reference picture.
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
constexpr int32_t WIDTH = 360, HEIGHT = 600;

// The lines the scene prints about its input and the UI events that matter here.
std::vector<std::string> run(const std::string& mode, const fs::path& shot, int* status) {
  // Our own folder and the build's tool path: no outside text reaches the shell. The demo
  // keeps its scene until the process ends, which a leak check at exit would count.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                              "' --scene menus --frames 100 --render " + mode +
                              " --screenshot '" + shot.string() + "'";
  std::vector<std::string> lines;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) return lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("input ", 0) == 0 || line.find("event click_") == 0 ||
        line.find("event tab_menu_click") == 0)
      lines.push_back(line);
  }
  *status = ::pclose(out);
  return lines;
}

TEST(MenusSceneTest, EachClickReportsOnceAndTheLastFrameIsTheReferencePicture) {
  const fs::path dir = fs::temp_directory_path() / ("evig-menus-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* mode : {"blit", "tile"}) {
    const fs::path shot = dir / (std::string(mode) + ".png");
    int status = -1;
    const auto lines = run(mode, shot, &status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    // The tab reports its own click after the menu's; the headers report nothing.
    const std::vector<std::string> expected = {
        "input tab",  "event tab_menu_click 1",   "event click_button null", "input open",
        "input entry", "event click_dropdown hard", "input open",
    };
    EXPECT_EQ(lines, expected) << mode;
    auto frame = vellum::display::BitmapData::fromFile(shot.string());
    ASSERT_TRUE(frame) << mode;
    auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
    picture->copyPixels(*frame, {0, 0, double(WIDTH), double(HEIGHT)}, vellum::geom::Point(0, 0));
    EXPECT_TRUE(matchesGolden(*picture, "tests/kite/addons/ui/golden/menus.png")) << mode;
  }
  fs::remove_all(dir);
}

}  // namespace
