#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // Opens the bytes and scans every frame header once (the exact length and a seek index).
  static std::unique_ptr<Mp3Decoder> open(const Bytes& bytes);
  // Files scanned so far in this process.
  static int64_t scans();

  std::unique_ptr<SoundDecoder> reopen() const override;

  // The ID3 title, artist and album (version 2 over version 1), or none without a tag.
  std::optional<Tags> tags();

  bool seek(int64_t frame) override;
  int64_t read(float* out, int64_t count) override;

  // The bytes being read and libmpg123's handle.
  struct Stream;

 private:
  // What the scan found: byte offsets of every `step`-th frame.
  struct Index {
    std::vector<off_t> offsets;
    off_t step = 0;
  };

  Mp3Decoder() = default;
  static std::unique_ptr<Mp3Decoder> start(const Bytes& bytes);

  std::unique_ptr<Stream> _stream;
  std::shared_ptr<const Index> _index;
};

}  // namespace loom::media
