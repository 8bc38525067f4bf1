#include "vellum/core/ProcessGuard.h"

#include <utility>

namespace vellum::core {

namespace {

ProcessGuard::EscapeHandler& escapeHandler() {
  static ProcessGuard::EscapeHandler handler;
  return handler;
}

}  // namespace

void ProcessGuard::setEscapeHandler(EscapeHandler handler) {
  escapeHandler() = std::move(handler);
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
