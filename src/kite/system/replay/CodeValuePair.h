#pragma once

#include <cstdint>

namespace kite::system::replay {

// One key of a recorded step: its code and its input state.
struct CodeValuePair {
  int32_t code = 0;
  int32_t value = 0;

  bool operator==(const CodeValuePair&) const = default;
};

}  // namespace kite::system::replay
