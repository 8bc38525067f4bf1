/*
 * Holds one process-wide command line, empty until set, that the setters replace as a whole and
 * the getters return by reference.
 */
#include "vellum/core/Sys.h"

namespace vellum::core {

namespace {

struct CommandLine {
  std::vector<std::string> args;
  std::string programPath;
};

CommandLine& commandLine() {
  static CommandLine c;
  return c;
}

}  // namespace

const std::vector<std::string>& Sys::args() {
  return commandLine().args;
}

const std::string& Sys::programPath() {
  return commandLine().programPath;
}

void Sys::setArgs(int argc, const char* const* argv) {
  std::vector<std::string> list;
  // A null entry becomes an empty string, so the arguments after it keep their positions.
  for (int i = 1; i < argc; ++i) list.emplace_back(argv[i] ? argv[i] : "");
  setArgs(std::move(list), argc > 0 && argv[0] ? argv[0] : "");
}

void Sys::setArgs(std::vector<std::string> args, std::string programPath) {
  commandLine().args = std::move(args);
  commandLine().programPath = std::move(programPath);
}

}  // namespace vellum::core
