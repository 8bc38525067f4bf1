#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "loom/media/SoundDecoder.h"

struct _SDL_AudioStream;

namespace loom::media {

// One playback in the mixer: a decoder, a resampler when the file's rate is not the
// mixer's, and the volume and pan it is mixed with.
//
// A block is made in three steps, so the main thread never waits for a decode: under the
// mixer's lock the voice takes its volume and pan (`takeTransform`); outside it the audio
// side decodes and adds the block (`render`), touching nothing the main thread reads; under
// the lock again the block's position, peaks and end become visible (`publish`).
class Voice {
 public:
  // Plays the decoder's data from `startFrame` (in the file's frames), then `loops` more
  // times from there. The decoder is one just opened, at its start.
  Voice(std::unique_ptr<SoundDecoder> decoder, int64_t startFrame, int32_t loops);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Set under the lock; taken by the next block the voice is mixed in. Finite, volume
  // 0 or more, pan -1 .. 1 (the channel makes them so).
  double volume = 1;
  double pan = 0;

  // Main thread, while the voice is in no mixer list: plays again from `startFrame`, then
  // `loops` more times, at full volume and centred, with the decoder rewound (not reopened)
  // and the buffers kept, as a new voice over a fresh decoder would.
  void restart(int64_t startFrame, int32_t loops);

  // Under the lock: seconds from the start of the file.
  double position() const;
  // Under the lock: levels of the last mixed block, after volume and pan.
  float leftPeak() const { return _leftPeak; }
  float rightPeak() const { return _rightPeak; }
  // Under the lock: played to the end (the mixer then drops it and queues its completion).
  bool finished() const { return _finished; }

  // Main thread only: run once at the completion, unless stopped first.
  std::function<void()> onComplete;
  // Main thread only: held from the start until the completion has run or the voice is
  // stopped (the channel a playing sound keeps alive), so `onComplete` need own nothing.
  std::shared_ptr<void> keepAlive;
  // Set under the lock when the voice leaves the mixer.
  bool stopped = false;

  // Under the lock: the volume and pan for the next block.
  void takeTransform();
  // Audio side, without the lock: adds the next `frames` (at most Mixer::BLOCK) stereo frames
  // into `out`, each sample cleaned of what is no number and kept within -1 .. 1.
  void render(float* out, int32_t frames);
  // Under the lock: makes the rendered block's position, peaks and end visible.
  void publish();
  // The three steps at once, for a voice that only one thread uses.
  void mixInto(float* out, int32_t frames);

 private:
  // Stereo frames at the mixer's rate into `_block`; fewer only at the end of the data.
  int32_t pull(int32_t frames);
  // Decodes up to `frames` file frames as stereo into `out`.
  int32_t decodeStereo(float* out, int32_t frames);
  // Seeks to the start frame, or ends the voice at once when it is past the end.
  void begin();

  std::unique_ptr<SoundDecoder> _decoder;
  _SDL_AudioStream* _resampler = nullptr;
  int64_t _startFrame;
  double _startSeconds;
  bool _inRange = false;  // the samples need no cleaning

  // Audio side.
  bool _flushed = false;
  int64_t _decodedFrames = 0;  // file frames handed to the resampler in this pass
  int64_t _limit = 0;          // mixer frames this pass gives, known once the data ended
  int32_t _loopsLeft;
  int64_t _renderPlayed = 0;  // mixer frames since the start position in this pass
  bool _renderEnded = false;
  float _gainLeft = 1;
  float _gainRight = 1;
  float _renderLeftPeak = 0;
  float _renderRightPeak = 0;
  std::vector<float> _decoded;  // file frames, the file's channels
  std::vector<float> _stereo;   // file frames, stereo (before the resampler)
  std::vector<float> _block;    // mixer frames, stereo

  // Published under the lock.
  int64_t _played = 0;
  bool _finished = false;
  float _leftPeak = 0;
  float _rightPeak = 0;
};

}  // namespace loom::media
