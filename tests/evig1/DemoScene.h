#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"

namespace demoScene {

// What a headless run of tools/display-demo showed and printed (on stdout and on stderr).
struct Run {
  bool ok = false;
  int exitCode = -1;
  std::string output, errors;
  vellum::core::Ref<vellum::display::BitmapData> picture;
};

// Runs a scene for a number of frames in a render mode and keeps the window's top-left
// width × height of the last frame. Our own folder and the build's tool path: no outside text
// reaches the shell. The demo keeps its scene until the process ends, which a leak check at
// exit would count against the exit code; the picture and the output are what is tested.
// `extra` holds further options, each quoted here (the tests' own words).
inline Run run(const std::string& scene, int32_t frames, const std::string& mode, int32_t width,
               int32_t height, const std::vector<std::string>& extra = {}) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("evig-" + scene);
  const fs::path shot = dir / (mode + ".png"), out = dir / (mode + ".txt"),
                 err = dir / (mode + ".err");
  std::string options;
  for (const std::string& option : extra) options += " '" + option + "'";
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + EV_DISPLAY_DEMO +
                              "' --scene " + scene + " --frames " + std::to_string(frames) +
                              " --render " + mode + options + " --screenshot '" + shot.string() +
                              "' > '" + out.string() + "' 2> '" + err.string() + "'";
  Run result;
  const int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.ok = result.exitCode == 0;
  auto read = [](const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  result.output = read(out);
  result.errors = read(err);
  // A run refused before its first frame writes no screenshot.
  std::error_code missing;
  if (auto frame = fs::exists(shot, missing) ? vellum::display::BitmapData::fromFile(shot.string())
                                             : nullptr) {
    result.picture = vellum::core::make<vellum::display::BitmapData>(width, height, true, 0u);
    result.picture->copyPixels(*frame, {0, 0, double(width), double(height)},
                               vellum::geom::Point(0, 0));
  }
  fs::remove_all(dir);
  return result;
}

// The last frame alone; none when the demo failed or its screenshot does not read (each
// reported as a test failure).
inline vellum::core::Ref<vellum::display::BitmapData> shoot(const std::string& scene,
                                                            const std::string& mode,
                                                            int32_t frames, int32_t width,
                                                            int32_t height) {
  Run result = run(scene, frames, mode, width, height);
  if (!result.ok) {
    ADD_FAILURE() << "display-demo --scene " << scene << " --render " << mode << " failed: "
                  << result.errors;
    return nullptr;
  }
  if (!result.picture) ADD_FAILURE() << "the screenshot of --scene " << scene << " does not read";
  return result.picture;
}

// The printed lines that start with one of the prefixes, in order, without their line ends.
inline std::vector<std::string> linesStartingWith(const std::string& output,
                                                  std::initializer_list<std::string_view> prefixes) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    for (std::string_view prefix : prefixes)
      if (line.starts_with(prefix)) {
        lines.push_back(line);
        break;
      }
  return lines;
}

}  // namespace demoScene
