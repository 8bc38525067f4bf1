#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"

namespace loom::audio {

// A sound file as the asset libraries hand it out: the encoded bytes (Ogg Vorbis, MP3, WAV),
// kept as they are. Decoding them is the sound layer's work.
class AudioBuffer : public vellum::core::Object {
  VELLUM_CLASS(AudioBuffer)
 public:
  void init(std::vector<uint8_t> encoded = {});

  // Null for no bytes.
  static vellum::core::Ref<AudioBuffer> fromBytes(std::vector<uint8_t> encoded);
  // Null when the file cannot be read.
  static vellum::core::Ref<AudioBuffer> fromFile(const std::string& path);

  const std::vector<uint8_t>& data() const { return _data; }

 private:
  std::vector<uint8_t> _data;
};

}  // namespace loom::audio
