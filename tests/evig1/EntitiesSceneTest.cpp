// tools/display-demo's entities scene, run headless in both render modes: it loads every sample
// definition and draws its sprites.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "vellum/display/BitmapData.h"

namespace {

namespace fs = std::filesystem;

TEST(EntitiesSceneTest, BothRenderModesDrawTheSampleCreatures) {
  const fs::path dir = fs::temp_directory_path() / ("evig-entities-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* mode : {"blit", "tile"}) {
    const fs::path shot = dir / (std::string(mode) + ".png");
    // Our own folder and the build's tool path: no outside text reaches the shell.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                                "' --scene entities --frames 20 --render " + mode +
                                " --screenshot '" + shot.string() + "' > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    auto frame = vellum::display::BitmapData::fromFile(shot.string());
    ASSERT_TRUE(frame) << mode;
    // The recoloured furs and cloths show: the brown rat's light fur and the keeper's robe.
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < frame->height(); ++y)
      for (int32_t x = 0; x < frame->width(); ++x) colours.insert(frame->getPixel32(x, y));
    EXPECT_TRUE(colours.count(0xFFB07840u)) << mode;
    EXPECT_TRUE(colours.count(0xFF3C9A3Au)) << mode;
  }
  fs::remove_all(dir);
}

}  // namespace
