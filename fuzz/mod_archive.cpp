// The mod installer over arbitrary archive bytes: the save menu's install into a mods folder of
// a scratch user data folder, then the reader's listing of the same bytes. An install either
// leaves one complete mod folder or nothing (checked), and the readers end in a result or a
// vellum::core::Error; any other exception, a crash or a file outside the mods folder is a
// finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "colloquy/Controller.h"
#include "vellum/core/Error.h"
#include "vexil/data/ModArchive.h"
#include "vexil/data/ModZip.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/util/UU.h"

namespace {

namespace fs = std::filesystem;
using namespace com::corvanta::vexil;

struct Scratch {
  fs::path root;
  fs::path mods;
  vellum::core::Ref<State_SaveMenu> menu;
  Scratch() {
    root = fs::temp_directory_path() / ("evig-fuzz-mod-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    mods = UU::fetchPath("mod");
    menu = vellum::core::make<State_SaveMenu>();
    menu->mc = vellum::core::make<colloquy::Controller>(
        nullptr, nlohmann::ordered_json::parse(R"({"project": {}})"), vellum::core::Dynamic::map());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  const fs::path zip = scratch.root / "input.zip";
  std::ofstream(zip, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto installed = scratch.menu->unzipMod(zip.string());
  std::error_code ec;
  size_t top = 0;
  for (fs::directory_iterator it(scratch.mods, ec), end; !ec && it != end; it.increment(ec)) ++top;
  if (installed ? top != 1 : top != 0) std::abort();  // a half install or a staging folder left
  for (fs::directory_iterator it(scratch.root, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() != "input.zip" && it->path().filename() != "data") std::abort();
  UU::recursiveDel(scratch.mods.string());

  try {
    auto archive = ModArchive::fromBytes(std::vector<uint8_t>(data, data + size), "input.zip");
    (void)archive.topFolder();
    (void)ModZip::unzip(archive, scratch.mods.string(), false, std::nullopt, std::string(), false);
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
