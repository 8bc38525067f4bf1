#pragma once

// Whole-file reads and writes for tests that set up or inspect files on disk.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vellum/core/BackgroundWriter.h"

namespace testfiles {

// The file's bytes, once the writes still queued behind the frame have landed; empty when it
// cannot be opened.
inline std::string readAll(const std::filesystem::path& file) {
  vellum::core::BackgroundWriter::flush();
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the text as the whole file, making its folders first.
inline void writeAll(const std::filesystem::path& file, const std::string& text) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace testfiles
