#pragma once

#include <exception>
#include <functional>
#include <optional>

namespace vellum::core {

// The process guard's hook (Error::runGuarded): called with an error that escaped, after the
// guard reported it; an answer is the process's exit code instead of -1. The crash-report kit
// installs one.
class ProcessGuard {
 public:
  ProcessGuard() = delete;

  using EscapeHandler = std::function<std::optional<int>(const std::exception&)>;
  // Null removes it.
  static void setEscapeHandler(EscapeHandler handler);
  // The handler's exit code, if it gives one; a failure inside it changes nothing.
  static std::optional<int> handOn(const std::exception& error);
};

}  // namespace vellum::core
