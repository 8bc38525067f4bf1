#pragma once

// A temporary folder a test has to itself: made by mkdtemp below the system's temporary folder
// ($TMPDIR), so no other process finds it again, not even one of the same process id, nor one
// left by a run that crashed; removed with all it holds when it goes.

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "vellum/core/BackgroundWriter.h"

namespace testfiles {

class TempFolder {
 public:
  // The folder's name begins with `stem`, which says in a listing whose it is.
  explicit TempFolder(const std::string& stem = "evig-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    folder = pattern;
  }
  ~TempFolder() {
    // The writes still queued behind the frame land before their folder goes.
    vellum::core::BackgroundWriter::flush();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return folder; }
  operator const std::filesystem::path&() const { return folder; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return folder / name; }
  std::string string() const { return folder.string(); }

 private:
  std::filesystem::path folder;
};

}  // namespace testfiles
