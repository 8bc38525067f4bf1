#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loom/app/WindowConfig.h"

namespace loom::app {

// The application record handed to Application::create: who made the program, what it is
// called (company and file also name its storage folder) and the windows to open. Copied,
// never changed after the start.
struct Config {
  std::string build;
  std::string company;
  std::string file;
  // Frames per second the loop delivers until the stage asks for another rate.
  int32_t fps = 60;
  std::string name;
  std::string orientation;
  std::string packageName;
  std::string version;
  std::vector<WindowConfig> windows;
};

}  // namespace loom::app
