/*
 * Ends the program by the first route there is: an installed handler, the current application's
 * loop, or a direct process exit.
 */
#include "vellum/system/System.h"

#include <cstdio>
#include <cstdlib>

#include "loom/app/Application.h"
#include "vellum/core/BackgroundWriter.h"

namespace vellum::system {

namespace {

core::Callable<void(int32_t)>& handler() {
  static core::Callable<void(int32_t)> h;
  return h;
}

}  // namespace

void System::exit(int32_t code) {
  // A handler replaces the exit entirely: control returns to the caller and nothing below runs.
  if (handler()) {
    handler()(code);
    return;
  }
  if (auto* app = loom::app::Application::current()) {
    app->quit(code);
    return;
  }
  // Without a loop to quit, the queued saves land here.
  core::BackgroundWriter::flush();
  std::fflush(nullptr);
  std::exit(code);
}

void System::setExitHandler(core::Callable<void(int32_t)> h) {
  handler() = std::move(h);
}

}  // namespace vellum::system
