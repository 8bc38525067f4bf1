#pragma once

#include <optional>
#include <string>

#include "loom/media/SoundDecoder.h"

namespace loom::media {

// MP3 through libmpg123, reading the shared bytes in place; also reads the ID3 tags.
class Mp3Decoder : public SoundDecoder {
 public:
  struct Tags {
    std::string songName;
    std::string artist;
    std::string album;
  };

  ~Mp3Decoder() override;
  static std::unique_ptr<Mp3Decoder> open(const Bytes& bytes);

  // The ID3 title, artist and album (version 2 over version 1), or none without a tag.
  std::optional<Tags> tags();

  bool seek(int64_t frame) override;
  int64_t read(float* out, int64_t count) override;

  // The bytes being read and libmpg123's handle.
  struct Stream;

 private:
  Mp3Decoder() = default;
  std::unique_ptr<Stream> _stream;
};

}  // namespace loom::media
