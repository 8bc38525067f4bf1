#pragma once

#include <string>
#include <vector>

namespace vellum::core {

// The process's command line, as the entry point received it.
class Sys {
 public:
  Sys() = delete;

  // The arguments without the program's own path.
  static const std::vector<std::string>& args();
  // The program's path as it was started; empty when unknown.
  static const std::string& programPath();
  // Called once by the process entry (and by tests).
  static void setArgs(int argc, const char* const* argv);
  static void setArgs(std::vector<std::string> args, std::string programPath = std::string());
};

}  // namespace vellum::core
