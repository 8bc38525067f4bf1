#pragma once

#include <cstdint>
#include <vector>

namespace vellum::display {
class BitmapData;
}

namespace kite::addons::util {

// Bitmaps to PNG files: the whole bitmap, with alpha when it is transparent, through the
// platform's encoder (BitmapData::encode).
class PNGEncoder {
 public:
  PNGEncoder() = delete;

  static std::vector<uint8_t> encode(const vellum::display::BitmapData& bitmap);
};

}  // namespace kite::addons::util
