#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "loom/media/SoundDecoder.h"

struct _SDL_AudioStream;

namespace loom::media {

// One playback in the mixer: a decoder, a resampler when the file's rate is not the
// mixer's, and the volume and pan it is mixed with. The audio side (mixing) and the main
// thread (control, reading the position) meet only under the mixer's lock.
class Voice {
 public:
  // Plays the decoder's data from `startFrame` (in the file's frames), then `loops` more
  // times from there.
  Voice(std::unique_ptr<SoundDecoder> decoder, int64_t startFrame, int32_t loops);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Set under the lock; taken by the next block the voice is mixed in. Finite, volume
  // 0 or more, pan -1 .. 1 (the channel makes them so).
  double volume = 1;
  double pan = 0;

  // Seconds from the start of the file.
  double position() const;
  // Levels of the last mixed block, after volume and pan.
  float leftPeak() const { return _leftPeak; }
  float rightPeak() const { return _rightPeak; }
  // Played to the end (the mixer then drops it and queues its completion).
  bool finished() const { return _finished; }

  // Main thread only: run once at the completion, unless stopped first.
  std::function<void()> onComplete;
  bool stopped = false;

  // Adds up to `frames` stereo frames into `out`; audio side, under the lock.
  void mixInto(float* out, int32_t frames);

 private:
  // Stereo frames at the mixer's rate into `out`; fewer only at the end of the data.
  int32_t pull(float* out, int32_t frames);
  // Decodes up to `frames` file frames as stereo into `_stereo`.
  int32_t decodeStereo(int32_t frames);

  std::unique_ptr<SoundDecoder> _decoder;
  _SDL_AudioStream* _resampler = nullptr;
  bool _flushed = false;
  int64_t _decodedFrames = 0;  // file frames handed to the resampler in this pass
  int64_t _limit = 0;          // mixer frames this pass gives, known once the data ended
  int64_t _startFrame;
  int32_t _loopsLeft;
  double _startSeconds;
  int64_t _played = 0;  // mixer frames since the start position, over all loops of this pass
  bool _finished = false;
  float _leftPeak = 0;
  float _rightPeak = 0;
  std::vector<float> _decoded;  // file frames, the file's channels
  std::vector<float> _stereo;   // file frames, stereo
  std::vector<float> _block;    // mixer frames, stereo
};

}  // namespace loom::media
