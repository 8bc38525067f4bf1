/*
 * Implements the buffer's byte writes, 32-bit reads, zlib inflation and conversion to text. Reads
 * and writes share one position, so a caller that has just written must set it back before reading
 * those bytes.
 */
#include "vellum/utils/ByteArray.h"

#include <zlib.h>

#include "vellum/core/Error.h"

namespace vellum::utils {

using core::Error;

void ByteArray::writeByte(int32_t value) {
  // A position past the end is allowed: the gap is filled with zeros. Writing at 5 in a 2-byte
  // buffer makes it 6 bytes long, with 2 to 4 zero.
  if (position >= _bytes.size()) _bytes.resize(static_cast<size_t>(position) + 1);
  _bytes[position++] = static_cast<uint8_t>(value & 0xFF);
}

uint32_t ByteArray::readUnsignedInt() {
  if (get_bytesAvailable() < 4) throw Error("End of file was encountered.");
  const uint8_t* p = _bytes.data() + position;
  position += 4;
  // The bytes 0, 0, 1, 2 read as 258 in big-endian order and as 33619968 in little-endian order.
  if (endian == Endian::LITTLE)
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  return uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 24;
}

void ByteArray::uncompress(const std::string& algorithm, size_t maxLength) {
  if (algorithm != "zlib")
    throw Error("ByteArray.uncompress: unknown algorithm \"" + algorithm + "\"");

  z_stream stream{};
  if (inflateInit(&stream) != Z_OK)
    throw Error("ByteArray.uncompress: the inflater could not start");
  std::vector<uint8_t> out;
  uint8_t chunk[16384];
  stream.next_in = _bytes.data();
  stream.avail_in = static_cast<uInt>(_bytes.size());
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    // Each round offers fresh output space, so Z_BUF_ERROR can only mean that the input ran out
    // before the stream's end.
    if (status != Z_OK && status != Z_STREAM_END) {
      const std::string why = status == Z_BUF_ERROR ? std::string("the data ends too early")
                              : stream.msg          ? std::string(stream.msg)
                                                    : "error " + std::to_string(status);
      inflateEnd(&stream);
      throw Error("ByteArray.uncompress: " + why);
    }
    const size_t produced = sizeof chunk - stream.avail_out;
    // Checked before the bytes are kept, so a compression bomb costs one chunk at most.
    if (produced > maxLength - out.size()) {
      inflateEnd(&stream);
      throw Error("ByteArray.uncompress: the inflated data is larger than " +
                      std::to_string(maxLength) + " bytes",
                  TOO_LARGE);
    }
    out.insert(out.end(), chunk, chunk + produced);
  }
  inflateEnd(&stream);
  _bytes = std::move(out);
  position = 0;
}

// Starts at the first byte whatever the position is, and leaves the position alone.
std::string ByteArray::toString() {
  return std::string(_bytes.begin(), _bytes.end());
}

}  // namespace vellum::utils
