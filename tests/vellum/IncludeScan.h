#pragma once
// The includes of a source file as the compiler finds them, for the checks that keep the
// layers' and the game folders' order: both must read an include the same way.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vellum::testing {

// What an include names, below `root`: beside the including file when such a file exists (as
// the compiler looks first), else rooted at `root`.
inline std::filesystem::path includeTarget(const std::filesystem::path& root,
                                           const std::filesystem::path& file,
                                           const std::string& name, bool quoted) {
  if (quoted) {
    const std::filesystem::path beside = (file.parent_path() / name).lexically_normal();
    if (std::filesystem::exists(beside)) return beside.lexically_relative(root);
  }
  return std::filesystem::path(name).lexically_normal();
}

struct ScannedInclude {
  int line;                      // from 1
  std::filesystem::path target;  // below root
};

// Every include of `file`, in order. An include counts only at the start of a line, so one
// commented out with "//" does not; one inside a block comment still does.
inline std::vector<ScannedInclude> scanIncludes(const std::filesystem::path& root,
                                                const std::filesystem::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<ScannedInclude> out;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (std::regex_search(line, m, include))
      out.push_back({n, includeTarget(root, file, m[2].str(), m[1].str() == "\"")});
  }
  return out;
}

}  // namespace vellum::testing
