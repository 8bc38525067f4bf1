#pragma once

#include "loom/media/SoundDecoder.h"

namespace loom::media {

// WAV through SDL2's reader (PCM and the ADPCM kinds it knows). WAV data is samples already,
// so the decoded buffer is about the file's own size.
class WavDecoder : public SoundDecoder {
 public:
  static std::unique_ptr<WavDecoder> open(const Bytes& bytes);

  std::unique_ptr<SoundDecoder> reopen() const override;
  bool samplesInRange() const override;
  bool seek(int64_t frame) override;
  int64_t read(float* out, int64_t count) override;

 private:
  WavDecoder() = default;
  // SDL's copy of the samples, shared by the decoders reopened from one.
  std::shared_ptr<const uint8_t> _data;
  uint32_t _size = 0;
  uint16_t _format = 0;
  int32_t _sampleBytes = 0;
  int64_t _at = 0;
};

}  // namespace loom::media
