#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// The protected hero a battle map asks for: class, handle, skill levels (none: the class's
// own) and level.
class MapMcguffin : public vellum::core::Object {
 public:
  using Levels = std::shared_ptr<std::vector<int32_t>>;

  std::string characterClass = "mcguffin";
  std::string characterHandle = "mcguffin";
  Levels attacks;
  Levels passives;
  int32_t level = 1;
};

}  // namespace com::corvanta::vexil
