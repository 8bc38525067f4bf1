#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One `tweak_tile` of a battle map: a colour of the map image (`rgb`), the colour that stands for
// it in the tile panels (`look`) and in the terrain (`walk`), and the feature art placed on its
// squares with the variant bound it is picked with.
class MapTweak : public vellum::core::Object {
 public:
  std::optional<uint32_t> rgb;
  std::optional<uint32_t> look;
  std::optional<uint32_t> walk;
  std::string feature;
  int32_t featureCount = 1;
};

}  // namespace com::corvanta::vexil
