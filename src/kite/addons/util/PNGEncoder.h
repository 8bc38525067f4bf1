#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellum::display {
class BitmapData;
}

namespace kite::addons::util {

// Bitmaps to PNG files: truecolour with alpha, 8 bits a channel, no interlace, no row filter,
// the whole image in one zlib stream (level 8) in one IDAT chunk. An opaque bitmap is written
// with alpha 255 whatever it stores.
class PNGEncoder {
 public:
  PNGEncoder() = delete;

  static constexpr int32_t MAX_SIDE = 16384;

  // The whole PNG file.
  static std::vector<uint8_t> encode(const vellum::display::BitmapData& bitmap);
  // Appends one chunk: length, type, data, CRC-32 of the type and the data.
  static void writeChunk(std::vector<uint8_t>& out, uint32_t type,
                         const std::vector<uint8_t>* data);
  // Bytes of the unfiltered image, h x (1 + 4w); raises Error naming the size when a side is
  // negative or above MAX_SIDE, before anything is allocated.
  static size_t rawSize(int32_t width, int32_t height);
};

}  // namespace kite::addons::util
