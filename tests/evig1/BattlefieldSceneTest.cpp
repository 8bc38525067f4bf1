// tools/display-demo's battlefield scene, run headless in both render modes: the sample map
// loads through the battlefield and its tiles and placement grid draw.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vellum/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;

TEST(BattlefieldSceneTest, BothRenderModesDrawTheSampleMapWithItsGrid) {
  const fs::path dir = fs::temp_directory_path() / ("evig-battlefield-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* mode : {"blit", "tile"}) {
    const fs::path shot = dir / (std::string(mode) + ".png");
    // Our own folder and the build's tool path: no outside text reaches the shell.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                                "' --scene battlefield --frames 10 --render " + mode +
                                " --screenshot '" + shot.string() + "' > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    auto frame = vellum::display::BitmapData::fromFile(shot.string());
    ASSERT_TRUE(frame) << mode;
    // Mostly meadow green; the grid's white frames run along the square edges.
    int32_t green = 0, white = 0;
    for (int32_t y = 0; y < frame->height(); ++y)
      for (int32_t x = 0; x < frame->width(); ++x) {
        const uint32_t c = frame->getPixel32(x, y);
        const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        green += g > r + 30 && g > b + 30;
        white += r > 150 && g > 150 && b > 150 && r - b < 40;
      }
    EXPECT_GT(green, frame->width() * frame->height() / 3) << mode;
    EXPECT_GT(white, frame->width() * 10) << mode;
  }
  fs::remove_all(dir);
}

}  // namespace
