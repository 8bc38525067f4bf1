#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellum::core {

// Bytes from a file as a message may show them.
class Quote {
 public:
  Quote() = delete;

  static constexpr size_t LIMIT = 60;
  // Control characters and bytes that are not UTF-8 as \xNN, cut after `limit` bytes of input
  // with "...", so a message never sends a file's raw bytes to the terminal.
  static std::string bytes(std::string_view bytes, size_t limit = LIMIT);
};

}  // namespace vellum::core
