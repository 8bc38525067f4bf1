/*
 * Picks a decoder by the first four bytes of a sound file and hands it out only if its format lies
 * within the limits.
 */
#include "loom/media/SoundDecoder.h"

#include <cstring>

#include "loom/media/Mp3Decoder.h"
#include "loom/media/VorbisDecoder.h"
#include "loom/media/WavDecoder.h"

namespace loom::media {

std::unique_ptr<SoundDecoder> SoundDecoder::open(const Bytes& bytes) {
  // The signature comparisons below read four bytes.
  if (!bytes || bytes->size() < 4) return nullptr;
  const uint8_t* b = bytes->data();
  std::unique_ptr<SoundDecoder> d;
  if (std::memcmp(b, "OggS", 4) == 0) {
    d = VorbisDecoder::open(bytes);
  } else if (std::memcmp(b, "RIFF", 4) == 0) {
    d = WavDecoder::open(bytes);
  } else {
    // MP3 has no fixed signature (an ID3 tag or straight frames): whatever else is left.
    d = Mp3Decoder::open(bytes);
  }
  if (d && !d->acceptable()) d.reset();
  return d;
}

bool SoundDecoder::acceptable() const {
  // At 44100 Hz the longest accepted file has 3600 * 44100 = 158760000 frames; zero frames pass.
  return _channels >= 1 && _channels <= MAX_CHANNELS && _rate >= MIN_RATE && _rate <= MAX_RATE &&
         _frames >= 0 && static_cast<double>(_frames) <= MAX_SECONDS * _rate;
}

}  // namespace loom::media
