#pragma once

#include <cstdint>
#include <string>

#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::system::frontEnds {

// The debugger's bitmap log; every operation accepts its call and does nothing.
class BitmapLogFrontEnd : public vellum::core::Object {
 public:
  void add(const vellum::core::Ref<vellum::display::BitmapData>& /*data*/,
           const std::string& /*name*/ = "") {}
  void clear() {}
  void clearAt(int32_t /*index*/ = -1) {}
  void viewCache() {}
};

}  // namespace kite::system::frontEnds
