#pragma once

// What several rows of a table share and one of them makes (a mod of scaled pictures, the
// design's own drive of a road): made once for the build and its assets, beside the driver, by
// whichever process comes first while the others wait on a lock. ctest runs each row in a
// process of its own, and the shuffled runs deal a table's rows among their processes, so a
// process's memory would not share it.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "ToolPaths.h"

namespace madeOnce {

// What such a thing depends on besides the row: the test's own program (the roads, the
// scaling), the driver (the game) and every file of the asset folder. One made under another
// of these is stale.
inline std::string fingerprint() {
  namespace fs = std::filesystem;
  std::ostringstream key;
  const auto stamp = [&](const fs::path& file) {
    std::error_code ec;
    key << file.generic_string() << ' ' << fs::file_size(file, ec) << ' '
        << fs::last_write_time(file, ec).time_since_epoch().count() << '\n';
  };
  stamp(fs::read_symlink("/proc/self/exe"));
  stamp(EV_GAME_DRIVE);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(EV_SOURCE_DIR) / "assets"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) stamp(file);
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : key.str()) hash = (hash ^ c) * 1099511628211ull;
  return std::to_string(hash);
}

// The folder `name` of the kind `kind` (beside the driver, tests/<kind>/), made by `make` into
// the folder it is given unless a process made it under this fingerprint. Those of another
// build or assets go. A make that throws leaves nothing made.
inline std::filesystem::path folder(const std::string& kind, const std::string& name,
                                    const std::function<void(const std::filesystem::path&)>& make) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(EV_GAME_DRIVE).parent_path() / "tests" / kind;
  const std::string print = fingerprint();
  const fs::path made = root / (name + "-" + print);
  if (fs::exists(made / "made")) return made;
  fs::create_directories(root);
  const int lock = ::open((root / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{lock};
  if (!fs::exists(made / "made")) {
    for (const auto& entry : fs::directory_iterator(root)) {
      const std::string other = entry.path().filename().string();
      if (entry.is_directory() && other.find(print) == std::string::npos)
        fs::remove_all(entry.path());
    }
    const fs::path part = root / (name + "-" + print + ".part");
    fs::remove_all(part);
    fs::create_directories(part);
    make(part);
    std::ofstream(part / "made") << "made\n";
    fs::rename(part, made);
  }
  return made;
}

}  // namespace madeOnce
