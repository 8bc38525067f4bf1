#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace kite::system {

// The regions of the virtual pad's picture as SpriteSheetPacker text: one "name = x y w h"
// line per region, each ending with a line feed.
class VirtualInputData : public vellum::core::Object {
  VELLUM_CLASS(VirtualInputData)
 public:
  static constexpr const char* resourceName = "__ASSET__:file_kite_system_VirtualInputData";

  void init();

  std::vector<uint8_t> bytes;

  // The bytes read as UTF-8.
  std::string toString() override;
};

}  // namespace kite::system
