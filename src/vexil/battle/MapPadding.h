#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Squares of padding stored around a battle map on each side of its image.
class MapPadding : public vellum::core::Object {
 public:
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t left = 0;
  int32_t right = 0;
};

}  // namespace com::corvanta::vexil
