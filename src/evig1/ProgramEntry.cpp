#include "evig1/ApplicationMain.h"
#include "vellum/core/Error.h"
#include "vellum/core/Sys.h"

int main(int argc, char** argv) {
  vellum::core::Sys::setArgs(argc, argv);
  return vellum::core::Error::runGuarded([] { return ApplicationMain::main(); });
}
