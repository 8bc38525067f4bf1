#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace loom::media {

// Decodes a sound file while it plays, from its encoded bytes (shared with the sound, so
// long music is never held as samples). Output is interleaved 32-bit floats in the file's
// own channel count and rate.
class SoundDecoder {
 public:
  using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

  // Longer files are refused: a stated length beyond this is taken for a forged header.
  static constexpr double MAX_SECONDS = 3600;
  static constexpr int32_t MAX_CHANNELS = 8;
  static constexpr int32_t MIN_RATE = 1000;
  static constexpr int32_t MAX_RATE = 384000;

  virtual ~SoundDecoder() = default;

  // A decoder for Ogg Vorbis, MP3 or WAV bytes (told apart by their content), or null when
  // they do not decode, have an unusable format or state a length over MAX_SECONDS.
  static std::unique_ptr<SoundDecoder> open(const Bytes& bytes);
  // Another decoder over the same bytes, at the start, that reuses what opening this one
  // found out (an MP3's frame scan, a WAV's samples), so a sound played again is not opened
  // from nothing; null when the bytes no longer open.
  virtual std::unique_ptr<SoundDecoder> reopen() const = 0;

  int32_t channels() const { return _channels; }
  int32_t rate() const { return _rate; }
  // Frames in the whole file.
  int64_t frames() const { return _frames; }
  double length() const { return _rate > 0 ? static_cast<double>(_frames) / _rate : 0; }
  // The channel that carries the right side (the second, except in Vorbis's orders that put
  // the centre there).
  virtual int32_t rightChannel() const { return _channels > 1 ? 1 : 0; }

  // True when every sample `read` gives is a finite number within -1 .. 1 whatever the file
  // holds (integer samples), so the mix need not clean them.
  virtual bool samplesInRange() const { return false; }

  // Goes to a frame; false when the file cannot seek there.
  virtual bool seek(int64_t frame) = 0;
  // Decodes up to `count` frames into `out` (room for count × channels floats); the number
  // of frames decoded, 0 at the end or when the data stops decoding. Samples are passed on
  // as the file gives them (a broken file may give NaN or huge values): the mixer cleans
  // them where it sums the voices.
  virtual int64_t read(float* out, int64_t count) = 0;

 protected:
  // Checks the format against the limits above.
  bool acceptable() const;

  int32_t _channels = 0;
  int32_t _rate = 0;
  int64_t _frames = 0;
};

}  // namespace loom::media
