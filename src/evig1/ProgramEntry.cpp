#include <cstdio>
#include <filesystem>
#include <system_error>

#include "evig1/ApplicationMain.h"
#include "evig1/ContentFolder.h"
#include "loom/app/Application.h"
#include "vellum/core/Error.h"
#include "vellum/core/Sys.h"
#include "vexil/app/GameCommandLine.h"

int main(int argc, char** argv) {
  vellum::core::Sys::setArgs(argc, argv);
  // Asked for its usage or given an argument it does not read, the game opens no window.
  vellum::core::ArgReader commandLine = com::corvanta::vexil::GameCommandLine::reader();
  if (const int code = commandLine.read(vellum::core::Sys::args()); code >= 0) return code;
  // Every file of the game is read relative to its content folder, from wherever it started.
  const ContentFolder::Found content = ContentFolder::find();
  std::error_code ec;
  if (!content.folder.empty()) std::filesystem::current_path(content.folder, ec);
  if (content.folder.empty() || ec) {
    std::fprintf(stderr, "%s\n",
                 ec ? (content.folder.string() + ": " + ec.message()).c_str()
                    : ContentFolder::notFoundText(content).c_str());
    return 1;
  }
  if (const std::string passed = ContentFolder::passedOverText(content); !passed.empty())
    std::fprintf(stderr, "%s\n", passed.c_str());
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
