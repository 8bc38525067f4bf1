// datacheck [content folder] [--map ID [--difficulty D] [--size WxH]]: reads the data set of
// the folder (the one holding "assets/" and the "manifest", or the "assets" folder itself; by
// default the one the game would use) as the game's start-up does, through the game's own asset
// library and task list, and prints the size of every list it filled ("list_classes 2") and a
// warning for every number read leniently, or the first error (exit 1). With --map it then
// reads the battle map as the battlefield will at a battlefield of W x H squares (default
// 20x12) and prints its tile layers and the counts of its locations, tweaks and features.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "evig1/ContentFolder.h"
#include "evig1/DefaultAssetLibrary.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/Object.h"
#include "vexil/screens/DataCheck.h"

namespace {

const char* USAGE =
    "usage: datacheck [content folder] [--map ID [--difficulty D] [--size WxH]]\n"
    "  (default folder: the game's own; default size 20x12 squares)\n";

// "20x12" or "20×12": both sides whole numbers from 1 to 1024.
bool readSize(const std::string& text, int32_t& w, int32_t& h) {
  for (const std::string by : {"x", "X", "\u00d7"}) {
    size_t at = text.find(by);
    if (at == std::string::npos) continue;
    bool okW = false, okH = false;
    w = vellum::core::Num::parseInt(text.substr(0, at), &okW);
    h = vellum::core::Num::parseInt(text.substr(at + by.size()), &okH);
    return okW && okH && w >= 1 && h >= 1 && w <= 1024 && h <= 1024;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vellum::core::ArgReader reader("datacheck", USAGE);
  reader.option("--map").option("--difficulty").option("--size").words(0, 1);
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  const std::string folder = reader.words().empty() ? std::string() : reader.words().front();
  bool mapMode = false;
  com::corvanta::vexil::DataCheck::MapCheck map;
  for (const auto& [arg, value] : reader.given()) {
    if (arg == "--map") {
      mapMode = true;
      map.id = value;
    } else if (arg == "--difficulty") {
      map.difficulty = value;
    } else if (arg == "--size" && !readSize(value, map.width, map.height)) {
      return reader.refuse("--size takes WxH squares (1 to 1024), not " + value);
    }
  }
  ContentFolder::Found content;
  if (folder.empty())
    content = ContentFolder::find();
  else
    content.folder = folder;
  std::error_code ec;
  if (content.folder.empty()) {
    std::fprintf(stderr, "%s\n", ContentFolder::notFoundText(content).c_str());
    return 1;
  }
  // The "assets" folder itself stands for the content folder around it.
  namespace fs = std::filesystem;
  fs::path path = fs::path(content.folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  if (!fs::is_directory(path / "assets", ec) && path.filename() == "assets")
    content.folder = fs::absolute(path, ec).parent_path().string();
  fs::current_path(content.folder, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", content.folder.c_str(), ec.message().c_str());
    return 1;
  }
  auto library = vellum::core::make<DefaultAssetLibrary>();
  if (!library->manifestProblem().empty()) {
    std::fprintf(stderr, "%s\n", library->manifestProblem().c_str());
    return 1;
  }
  if (mapMode) return com::corvanta::vexil::DataCheck::runMap(library, map, std::cout, std::cerr);
  return com::corvanta::vexil::DataCheck::run(library, std::cout, std::cerr);
}
