#pragma once

#include <cstdint>

#include "vellum/core/Callable.h"

namespace vellum::system {

// The process's end as the game asks for it.
class System {
 public:
  System() = delete;

  // Ends the program with the code: the running application's loop ends after its current pass
  // (its exec returns the code); without one the process exits at once. Tests put in a
  // handler that records (null restores).
  static void exit(int32_t code);
  static void setExitHandler(core::Callable<void(int32_t)> handler);
};

}  // namespace vellum::system
