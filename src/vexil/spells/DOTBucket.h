#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The damage over time of one kind gathered since its last release.
class DOTBucket : public vellum::core::Object {
  VELLUM_CLASS(DOTBucket)
 public:
  // The kind is a damage signal (DOT_1 when not given).
  void init(int32_t signal = 4);

  double time = 0;
  double amount = 0;
  int32_t signal = 4;
};

}  // namespace com::corvanta::vexil
