#pragma once

#include <cstdint>
#include <string>

namespace kite::editors {

// One colour layer of a skin: art drawn over the base image in the colour of the skin's
// colour entry at the layer's position. Plain values, copied.
struct EntityColorLayer {
  std::string name;
  std::string asset_src;
  std::string asset_meta;
  double alpha = 1;
  // The drawing-order key; a skin's layers stand sorted ascending by it.
  int32_t sort = 0;
};

}  // namespace kite::editors
