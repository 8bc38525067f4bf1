#pragma once

#include <cstdint>
#include <vector>

namespace loom::media {

// Encodes samples as an Ogg Vorbis file. The same samples and settings always give the same
// bytes (the stream's serial number is fixed), so generated content is reproducible.
class VorbisEncoder {
 public:
  VorbisEncoder() = delete;

  // `samples` are interleaved, `channels` per frame, in -1 .. 1; `quality` is libvorbis's VBR
  // quality from -0.1 to 1. Raises the system's error for settings libvorbis refuses.
  static std::vector<uint8_t> encode(const std::vector<float>& samples, int32_t channels,
                                     int32_t rate, double quality = 0.4);
};

}  // namespace loom::media
