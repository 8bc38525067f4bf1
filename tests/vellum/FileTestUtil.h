#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vellum::testing {

// A whole file's bytes; empty for a missing file.
inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace vellum::testing
