#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace loom::media {

class Voice;

// The process's software mixer: adds every playing voice into clamped stereo at 44100 Hz, in
// blocks of at most BLOCK frames (a voice takes a new volume or pan at the next block).
//
// Two ways to run. With an audio device (opened by the application) SDL's audio thread pulls
// the blocks. In manual mode nothing pulls: the application loop advances the mixer by each
// frame's time (`frame`), and tests advance it themselves and read the mixed samples, so every
// result is deterministic. Manual mode is on without a device and with SDL_AUDIODRIVER=dummy.
//
// Completions happen on the audio side; they are queued and run on the main thread by
// `dispatchPending`, which the loop calls at the start of every frame.
//
// The lock every main-thread sound call takes is held only to hand volumes, pans and the
// voice list to the mixing and to take its results back: decoding and summing run outside
// it (see Voice), so a call never waits for a decode.
class Mixer {
 public:
  static constexpr int32_t RATE = 44100;
  static constexpr int32_t CHANNELS = 2;
  static constexpr int32_t BLOCK = 1024;
  // The mix passes unchanged up to KNEE and never reaches CEILING (full scale is 1).
  static constexpr float KNEE = 0.9f;
  static constexpr float CEILING = 0.99f;

  static Mixer& shared();

  // The lock under which the main thread and the mixing meet at a voice.
  std::mutex& mutex() { return _mutex; }

  // Starts mixing a voice (from the next block).
  void add(const std::shared_ptr<Voice>& voice);
  // Takes a voice out; its completion, if queued, is not run.
  void remove(const std::shared_ptr<Voice>& voice);
  size_t voiceCount();

  // Mixes the next `frames` frames into `out` (interleaved stereo, each sample in -1 .. 1).
  void mix(float* out, int32_t frames);

  // Opens SDL's audio device (44100 Hz stereo) unless the driver is "dummy"; without a
  // device the mixer stays in manual mode. False when no device was opened.
  bool openDevice();
  void closeDevice();
  bool deviceOpen() const { return _device != 0; }

  // Manual mode: the loop's clock advances the mixer, not the device.
  void setManual(bool manual);
  bool manual() const { return _manual || _device == 0; }
  // Mixes `frames` frames now (manual mode); they go to the capture when it is on.
  void advance(int64_t frames);
  // Called by the application loop at the start of every frame with its clock in ms: in
  // manual mode the mixer advances by the time since the last frame; then the queued
  // completions run. A frame longer than MAX_FRAME_MS is a jump of the clock (a stop in a
  // debugger, a suspended machine): the mixer advances one block and skips the rest instead
  // of mixing it all in one go.
  void frame(int64_t clockMs);
  static constexpr int32_t MAX_FRAME_MS = 100;

  // Keeps what `advance` mixes, for tests to read.
  void setCapture(bool on);
  std::vector<float> takeCaptured();

  // Runs a function on the main thread at the next dispatch.
  void post(std::function<void()> task);
  // Runs the queued functions (main thread).
  void dispatchPending();

  // During a completion: what the completing voice keeps alive (its channel), else null.
  const void* completing() const { return _completing; }

  // Stops every voice and forgets the queue, the capture and the frame clock.
  void reset();

 private:
  Mixer();
  static void callback(void* mixer, uint8_t* stream, int len);
  // One block of at most BLOCK frames; the caller holds `_mixing`.
  void mixBlock(float* out, int32_t frames);

  std::mutex _mutex;
  // Held for the whole of a mix, so the device and `advance` never mix at once.
  std::mutex _mixing;
  std::vector<std::shared_ptr<Voice>> _voices;
  std::vector<std::shared_ptr<Voice>> _mixed;  // the voices of the block being mixed
  static constexpr size_t MIXED_ROOM = 64;
  std::vector<std::shared_ptr<Voice>> _ended;
  std::vector<std::function<void()>> _posted;
  // The dispatch's own lists, swapped with the two above so neither loses its storage.
  std::vector<std::shared_ptr<Voice>> _dispatchEnded;
  std::vector<std::function<void()>> _dispatchPosted;
  bool _dispatching = false;
  // The most voices that could end before a dispatch, as the last start made room for.
  size_t _endedRoom = 0;
  const void* _completing = nullptr;
  std::vector<float> _scratch;
  bool _manual = false;
  bool _capturing = false;
  std::vector<float> _captured;
  bool _clockStarted = false;
  int64_t _clockMs = 0;
  int64_t _framesDone = 0;
  uint32_t _device = 0;
  bool _audioStarted = false;
};

}  // namespace loom::media
