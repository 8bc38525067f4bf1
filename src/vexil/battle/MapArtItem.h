#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// An art layer or a feature of a battle map: its lower-cased asset name, its square and its
// layer (features always -1).
class MapArtItem : public vellum::core::Object {
 public:
  std::string asset;
  int32_t x = 0;
  int32_t y = 0;
  int32_t layer = 0;
};

}  // namespace com::corvanta::vexil
