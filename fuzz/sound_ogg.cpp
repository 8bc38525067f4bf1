// Fuzz target: Ogg Vorbis bytes through the platform's sound decoding, as a sound's play does it:
// open (format checks and caps), then decode and mix the voice block by block, resampled
// when the file's rate differs, and seek back to a start position.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "loom/media/Mixer.h"
#include "loom/media/SoundDecoder.h"
#include "loom/media/Voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using loom::media::SoundDecoder;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::vector<float> out(static_cast<size_t>(loom::media::Mixer::BLOCK) * 2);
  for (int64_t start : {int64_t{0}, int64_t{1000}}) {
    auto decoder = SoundDecoder::open(bytes);
    if (!decoder) return 0;
    loom::media::Voice voice(std::move(decoder), start, 1);
    // A bound on the work per input: about a minute of sound.
    for (int block = 0; block < 2600 && !voice.finished(); ++block)
      voice.mixInto(out.data(), loom::media::Mixer::BLOCK);
  }
  return 0;
}
