#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace com::corvanta::vexil::test {

// Lines equal to a golden file's, line by line, the first difference named. EV_UPDATE_GOLDEN=1
// rewrites the file instead (unless `mayWrite` is false: a run that only compares with what
// another wrote); review the diff.
inline ::testing::AssertionResult matchesGoldenLines(const std::vector<std::string>& lines,
                                                     const std::string& path,
                                                     bool mayWrite = true) {
  const char* update = std::getenv("EV_UPDATE_GOLDEN");
  if (mayWrite && update && std::string(update) == "1") {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    for (const auto& line : lines) out << line << "\n";
    if (!out) return ::testing::AssertionFailure() << "could not write the golden " << path;
    return ::testing::AssertionSuccess() << "wrote the golden " << path;
  }
  std::ifstream in(path);
  if (!in)
    return ::testing::AssertionFailure()
           << "the golden " << path << " is missing (EV_UPDATE_GOLDEN=1 writes it)";
  std::vector<std::string> golden;
  for (std::string line; std::getline(in, line);) golden.push_back(line);
  for (size_t k = 0; k < lines.size() && k < golden.size(); ++k)
    if (lines[k] != golden[k])
      return ::testing::AssertionFailure()
             << path << ": step line " << k + 1 << " differs\n  run:    " << lines[k]
             << "\n  golden: " << golden[k];
  if (lines.size() != golden.size())
    return ::testing::AssertionFailure()
           << path << " has " << golden.size() << " lines, the run " << lines.size();
  return ::testing::AssertionSuccess();
}

}  // namespace com::corvanta::vexil::test
