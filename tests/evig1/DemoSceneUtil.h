#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace demoScene {

// Runs tools/display-demo headless on one scene for a number of frames in a render mode
// ("blit" or "tile") and hands back the top-left width × height of its last frame; none when
// the demo failed (the failure is reported).
inline vellum::core::Ref<vellum::display::BitmapData> shoot(const std::string& scene,
                                                            const std::string& mode,
                                                            int32_t frames, int32_t width,
                                                            int32_t height) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("evig-" + scene + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path shot = dir / (mode + ".png");
  // Our own folder and the build's tool path: no outside text reaches the shell. The demo
  // keeps its scene until the process ends, which a leak check at exit would count against
  // the exit code; the picture is what is tested here.
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                              "' --scene " + scene + " --frames " + std::to_string(frames) +
                              " --render " + mode + " --screenshot '" + shot.string() +
                              "' > /dev/null";
  const int status = std::system(command.c_str());
  vellum::core::Ref<vellum::display::BitmapData> picture;
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    ADD_FAILURE() << "display-demo --scene " << scene << " --render " << mode << " failed";
  } else if (auto frame = vellum::display::BitmapData::fromFile(shot.string())) {
    picture = vellum::core::make<vellum::display::BitmapData>(width, height, true, 0u);
    picture->copyPixels(*frame, {0, 0, double(width), double(height)},
                        vellum::geom::Point(0, 0));
  } else {
    ADD_FAILURE() << "the screenshot of --scene " << scene << " does not read";
  }
  fs::remove_all(dir);
  return picture;
}

}  // namespace demoScene
