// datacheck [content folder]: reads the data set of the folder (the one holding "assets/" and
// the "manifest"; by default the one the game would use) as the game's start-up does, through
// the game's own asset library and task list, and prints the size of every list it filled
// ("list_classes 2") and a warning for every number read leniently, or the first error (exit 1).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "evig1/ContentFolder.h"
#include "evig1/DefaultAssetLibrary.h"
#include "vellum/core/Object.h"
#include "vexil/DataCheck.h"

int main(int argc, char** argv) {
  const std::string arg = argc > 1 ? argv[1] : "";
  if (argc > 2 || arg == "--help" || arg == "-h" || (!arg.empty() && arg[0] == '-')) {
    std::fprintf(argc > 2 || (arg != "--help" && arg != "-h") ? stderr : stdout,
                 "usage: datacheck [content folder] (default: the game's own)\n");
    return arg == "--help" || arg == "-h" ? 0 : 2;
  }
  ContentFolder::Found content;
  if (arg.empty())
    content = ContentFolder::find();
  else
    content.folder = arg;
  std::error_code ec;
  if (content.folder.empty()) {
    std::fprintf(stderr, "%s\n", ContentFolder::notFoundText(content).c_str());
    return 1;
  }
  std::filesystem::current_path(content.folder, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", content.folder.c_str(), ec.message().c_str());
    return 1;
  }
  auto library = vellum::core::make<DefaultAssetLibrary>();
  if (!library->manifestProblem().empty()) {
    std::fprintf(stderr, "%s\n", library->manifestProblem().c_str());
    return 1;
  }
  return com::corvanta::vexil::DataCheck::run(library, std::cout, std::cerr);
}
