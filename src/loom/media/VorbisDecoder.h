#pragma once

#include "loom/media/SoundDecoder.h"

namespace loom::media {

// Ogg Vorbis through libvorbisfile, reading the shared bytes in place.
class VorbisDecoder : public SoundDecoder {
 public:
  ~VorbisDecoder() override;
  static std::unique_ptr<VorbisDecoder> open(const Bytes& bytes);

  // Vorbis keeps no scan to reuse: the headers are read again.
  std::unique_ptr<SoundDecoder> reopen() const override;
  int32_t rightChannel() const override;
  bool seek(int64_t frame) override;
  int64_t read(float* out, int64_t count) override;

  // The bytes being read and libvorbisfile's state.
  struct File;

 private:
  VorbisDecoder() = default;
  std::unique_ptr<File> _file;
};

}  // namespace loom::media
