#pragma once

#include <string>

#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::graphics::atlas {

// One image waiting in an atlas's queue, with the key it is to be placed under.
struct AtlasQueueEntry {
  vellum::core::Ref<vellum::display::BitmapData> bmd;
  std::string keyStr;
};

}  // namespace kite::graphics::atlas
