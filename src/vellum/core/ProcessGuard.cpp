/*
 * Holds one handler and its stack predicate in function-local statics, made on first use, and
 * turns an exception thrown by either into "no answer" instead of letting it out.
 */
#include "vellum/core/ProcessGuard.h"

#include <utility>

namespace vellum::core {

namespace {

ProcessGuard::EscapeHandler& escapeHandler() {
  static ProcessGuard::EscapeHandler handler;
  return handler;
}

ProcessGuard::StackTaker& stackTaker() {
  static ProcessGuard::StackTaker taker;
  return taker;
}

}  // namespace

void ProcessGuard::setEscapeHandler(EscapeHandler handler, StackTaker takesStack) {
  escapeHandler() = std::move(handler);
  // Asks the stored handler, since the parameter has been moved from; a null handler drops the
  // predicate too.
  stackTaker() = escapeHandler() ? std::move(takesStack) : nullptr;
}

bool ProcessGuard::takesStack() {
  if (!escapeHandler() || !stackTaker()) return false;
  try {
    return stackTaker()();
  } catch (...) {
    return false;
  }
}

std::optional<int> ProcessGuard::handOn(const std::exception& error) {
  if (!escapeHandler()) return std::nullopt;
  try {
    return escapeHandler()(error);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vellum::core
