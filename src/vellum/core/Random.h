#pragma once

#include "vellum/core/Callable.h"

namespace vellum::core {

// The platform's general random fraction in [0, 1): one source for the whole program, seeded
// from the system unless a source is set (tests pin what is drawn by setting one).
class Random {
 public:
  Random() = delete;

  static double fraction();
  // Null puts the system source back.
  static void setSource(const Callable<double()>& source);
};

}  // namespace vellum::core
