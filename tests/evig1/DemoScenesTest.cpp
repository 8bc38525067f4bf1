// tools/display-demo's still scenes, run headless in both render modes and compared with their
// reference pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "GoldenImage.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace {

namespace fs = std::filesystem;

// The part of the window the scenes draw in.
constexpr int32_t WIDTH = 480, HEIGHT = 360;

struct Scene {
  const char* name;
  int frames;
  const char* golden;
};
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class DemoScenesTest : public ::testing::TestWithParam<Scene> {};

TEST_P(DemoScenesTest, BothRenderModesDrawTheReferencePicture) {
  const Scene& scene = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("evig-" + std::string(scene.name) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* mode : {"blit", "tile"}) {
    const fs::path shot = dir / (std::string(mode) + ".png");
    // Our own folder and the build's tool path: no outside text reaches the shell. The demo
    // keeps its scene until the process ends, which a leak check at exit would count against
    // the exit code; the picture is what is tested here.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                                "' --scene " + scene.name + " --frames " +
                                std::to_string(scene.frames) + " --render " + mode +
                                " --screenshot '" + shot.string() + "' > /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    auto frame = vellum::display::BitmapData::fromFile(shot.string());
    ASSERT_TRUE(frame) << mode;
    auto picture = vellum::core::make<vellum::display::BitmapData>(WIDTH, HEIGHT, true, 0u);
    picture->copyPixels(*frame, {0, 0, double(WIDTH), double(HEIGHT)}, vellum::geom::Point(0, 0));
    EXPECT_TRUE(matchesGolden(*picture, scene.golden)) << mode;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DemoScenesTest,
    ::testing::Values(Scene{"panels", 30, "tests/kite/addons/ui/golden/panels.png"},
                      Scene{"tooltips", 5, "tests/kite/addons/ui/golden/tooltip-box.png"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
