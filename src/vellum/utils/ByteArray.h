#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/utils/Endian.h"

namespace vellum::utils {

// A growable byte buffer with a read position and a byte order (big-endian at first).
class ByteArray : public core::Object {
 public:
  // errorID of the error raised when inflated data would pass the caller's limit.
  static constexpr int TOO_LARGE = 2;

  void init() {}
  void init(std::vector<uint8_t> bytes) { _bytes = std::move(bytes); }
  void init(const std::string& text) { _bytes.assign(text.begin(), text.end()); }

  Endian endian = Endian::BIG;
  // Where the next read starts; may lie past the end (the next read then fails).
  uint32_t position = 0;

  uint32_t get_length() const { return static_cast<uint32_t>(_bytes.size()); }
  uint32_t get_bytesAvailable() const {
    return position < get_length() ? get_length() - position : 0;
  }
  const std::vector<uint8_t>& bytes() const { return _bytes; }

  // Writes the low 8 bits at the position, growing the buffer, and moves past them.
  void writeByte(int32_t value);
  // Four bytes in the buffer's byte order; the error "End of file was encountered." when
  // fewer than four remain (the position then stays).
  uint32_t readUnsignedInt();
  // Inflates the whole buffer as one zlib stream ("zlib", the one algorithm) and puts
  // the position at 0. An inflated size over `maxLength` is an error with errorID
  // TOO_LARGE, and data that does not inflate is an error; either leaves the buffer as it was.
  void uncompress(const std::string& algorithm = "zlib",
                  size_t maxLength = std::numeric_limits<size_t>::max());
  // The whole buffer as text (UTF-8, as stored).
  std::string toString() override;

 private:
  std::vector<uint8_t> _bytes;
};

}  // namespace vellum::utils
