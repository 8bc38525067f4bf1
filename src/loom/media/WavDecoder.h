#pragma once

#include "loom/media/SoundDecoder.h"

namespace loom::media {

// WAV through SDL2's reader (PCM and the ADPCM kinds it knows). WAV data is samples already,
// so the decoded buffer is about the file's own size.
class WavDecoder : public SoundDecoder {
 public:
  ~WavDecoder() override;
  static std::unique_ptr<WavDecoder> open(const Bytes& bytes);

  bool seek(int64_t frame) override;
  int64_t read(float* out, int64_t count) override;

 private:
  WavDecoder() = default;
  uint8_t* _data = nullptr;
  uint32_t _size = 0;
  uint16_t _format = 0;
  int32_t _sampleBytes = 0;
  int64_t _at = 0;
};

}  // namespace loom::media
