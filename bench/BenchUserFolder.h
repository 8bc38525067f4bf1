#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

// A fresh user folder for a bench that starts the game: English chosen, so no language
// chooser; with `hd` the HD sprites option set. Removed again at the end.
struct UserFolder {
  explicit UserFolder(const std::string& name, bool hd = false) {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    const fs::path saves = root / "Corvanta/EmberVigil/saves";
    fs::create_directories(saves);
    std::ofstream(saves / "locale.xml")
        << "<data><default value=\"en-US\"/><locale value=\"en-US\"/></data>";
    if (hd)
      std::ofstream(saves / "options.xml")
          << "<data><video><graphics><sprites value=\"hd\"/></graphics></video></data>";
  }
  ~UserFolder() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

}  // namespace bench
