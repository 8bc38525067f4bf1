#pragma once

#include <exception>
#include <functional>
#include <optional>

namespace vellum::core {

// The process guard's hook (Error::runGuarded): called with an error that escaped, after the
// guard reported it; an answer is the process's exit code instead of 1. The crash-report kit
// installs one. A hook that takes the error's call stack into a report of its own says so
// beforehand (`takesStack`): the guard then leaves the stack off the terminal.
class ProcessGuard {
 public:
  ProcessGuard() = delete;

  using EscapeHandler = std::function<std::optional<int>(const std::exception&)>;
  using StackTaker = std::function<bool()>;
  // Null removes it.
  static void setEscapeHandler(EscapeHandler handler, StackTaker takesStack = nullptr);
  // The handler's exit code, if it gives one; a failure inside it changes nothing.
  static std::optional<int> handOn(const std::exception& error);
  // Whether the handler would write the next escaping error's call stack down itself.
  static bool takesStack();
};

}  // namespace vellum::core
