#pragma once

namespace vellum::utils {

// Byte order of a ByteArray's multi-byte reads. (Not BIG_ENDIAN/LITTLE_ENDIAN: the C
// library defines those names as macros.)
enum class Endian { BIG, LITTLE };

}  // namespace vellum::utils
