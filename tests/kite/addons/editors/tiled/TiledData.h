#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Layer data as TMX files write it, for the tests and the benchmarks.
namespace kite::test::tiled {

inline std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (i + 1 < bytes.size()) n |= uint32_t{bytes[i + 1]} << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += alphabet[n >> 18 & 63];
    out += alphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? alphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
  }
  return out;
}

// Gids as four little-endian bytes each.
inline std::vector<uint8_t> cells(const std::vector<uint32_t>& gids) {
  std::vector<uint8_t> out;
  out.reserve(gids.size() * 4);
  for (uint32_t g : gids)
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(g >> shift));
  return out;
}

}  // namespace kite::test::tiled
