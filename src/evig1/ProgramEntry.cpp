#include <cstdio>

#include "evig1/ApplicationMain.h"
#include "loom/app/Application.h"
#include "vellum/core/Error.h"
#include "vellum/core/Sys.h"

int main(int argc, char** argv) {
  vellum::core::Sys::setArgs(argc, argv);
  return vellum::core::Error::runGuarded([] {
    try {
      return ApplicationMain::main();
    } catch (const loom::app::NoDisplayError& e) {
      // One plain line instead of the error trace: nothing went wrong in the game.
      std::fprintf(stderr, "%s\n", e.message().c_str());
      return 1;
    }
  });
}
