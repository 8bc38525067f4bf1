#pragma once

#include <cstdint>

#include "loom/app/Config.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class Application;
class Preloader;
}

// The start of the process: builds the application record, opens the window, runs the
// platform's event loop and, once the preloader completes, creates the game.
class ApplicationMain {
 public:
  ApplicationMain() = delete;

  // The name of the first game's entry class.
  static constexpr const char* ENTRY_CLASS = "com.corvanta.evig1.Main";

  static loom::app::Config config;
  // Set from preloading until init runs.
  static vellum::core::Ref<vellum::display::Preloader> preloader;

  // The window and application record the game starts with.
  static loom::app::Config gameConfig();
  // Builds config and runs create; the result is the process's exit code.
  static int32_t main();
  // Creates the application and the preloader and runs the event loop; returns its result.
  static int32_t create();
  // Creates the application and the preloader from `config` without running the loop: the
  // game starts at the loop's first pass. For programs that drive the loop themselves.
  static vellum::core::Ref<vellum::display::Application> open();
  // The preloader completed: the game starts.
  static void init();
  // Creates the game and sends the stage its first events.
  static void start();
};
