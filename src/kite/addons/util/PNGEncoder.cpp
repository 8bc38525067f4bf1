/*
 * Builds a PNG file in memory from a bitmap. encode checks the size through rawSize, lays the
 * pixels out as RGBA rows, deflates them, and has writeChunk frame the header, the image data and
 * the end mark. Every multi-byte number passes through putWord, which writes the high byte first
 * as PNG requires.
 */
#include "kite/addons/util/PNGEncoder.h"

#include <zlib.h>

#include <string>

#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::util {

namespace {

constexpr uint32_t IHDR = 0x49484452;
constexpr uint32_t IDAT = 0x49444154;
constexpr uint32_t IEND = 0x49454E44;
constexpr int LEVEL = 8;

void putWord(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Writes into a buffer already sized and returns the position after the word, so that calls follow
// on from one another.
uint8_t* putWord(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
  return p + 4;
}

}  // namespace

size_t PNGEncoder::rawSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE)
    throw vellum::core::Error("Cannot encode a " + std::to_string(width) + " x " +
                              std::to_string(height) + " bitmap as PNG: each side must lie in 0.." +
                              std::to_string(MAX_SIDE) + " pixels");
  // A filter byte for each row and four bytes a pixel: 2 x 3 gives 3 * (1 + 8) = 27.
  return static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width));
}

void PNGEncoder::writeChunk(std::vector<uint8_t>& out, uint32_t type,
                            const std::vector<uint8_t>* data) {
  const size_t length = data ? data->size() : 0;
  putWord(out, static_cast<uint32_t>(length));
  // The checksum starts here, after the length word, which PNG leaves out of the CRC.
  const size_t p = out.size();
  putWord(out, type);
  if (data) out.insert(out.end(), data->begin(), data->end());
  // zlib's crc32 is PNG's CRC-32 (reflected polynomial 0xEDB88320), over the type and data.
  uLong c = crc32(0L, Z_NULL, 0);
  c = crc32_z(c, out.data() + p, out.size() - p);
  putWord(out, static_cast<uint32_t>(c));
}

std::vector<uint8_t> PNGEncoder::encode(const vellum::display::BitmapData& bitmap) {
  const int32_t w = bitmap.width();
  const int32_t h = bitmap.height();
  const size_t size = rawSize(w, h);

  std::vector<uint8_t> raw(size);
  uint8_t* p = raw.data();
  const bool transparent = bitmap.transparent();
  for (int32_t y = 0; y < h; ++y) {
    *p++ = 0;  // filter type: none
    if (transparent) {
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t v = bitmap.getPixel32(x, y);
        // Turns ARGB into RGBA by moving alpha from the top byte to the bottom: 0x80112233 becomes
        // 0x11223380.
        p = putWord(p, (v << 8) | (v >> 24));
      }
    } else {
      // The shift pushes out whatever the top byte holds: 0x112233 becomes 0x112233FF.
      for (int32_t x = 0; x < w; ++x) p = putWord(p, (bitmap.getPixel(x, y) << 8) | 0xFFu);
    }
  }

  // The bound covers the worst case, so compress2 has room for data that does not shrink. It then
  // overwrites packedSize with the real length, to which the buffer is cut below.
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> packed(packedSize);
  const int rc = compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(size), LEVEL);
  if (rc != Z_OK)
    throw vellum::core::Error("Cannot compress a " + std::to_string(w) + " x " +
                              std::to_string(h) + " bitmap as PNG (zlib error " +
                              std::to_string(rc) + ")");
  packed.resize(packedSize);
  raw = {};

  std::vector<uint8_t> header;
  putWord(header, static_cast<uint32_t>(w));
  putWord(header, static_cast<uint32_t>(h));
  putWord(header, 0x08060000);  // depth 8, RGBA, deflate, adaptive filtering method 0
  header.push_back(0);          // no interlace

  std::vector<uint8_t> out;
  // The exact file size: 8 for the signature, 25 for IHDR (12 of framing, 13 of data), 12 of
  // framing around the packed data, and 12 for the empty IEND. The appends below therefore never
  // reallocate.
  out.reserve(8 + 25 + 12 + packed.size() + 12);
  putWord(out, 0x89504E47);
  putWord(out, 0x0D0A1A0A);
  writeChunk(out, IHDR, &header);
  writeChunk(out, IDAT, &packed);
  writeChunk(out, IEND, nullptr);
  return out;
}

}  // namespace kite::addons::util
