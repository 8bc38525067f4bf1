#pragma once

#include <memory>

#include "vellum/events/EventDispatcher.h"

namespace loom::media {
class Voice;
}

namespace vellum::media {

class SoundTransform;

// One playback of a sound, a voice of the platform's mixer. "soundComplete" is dispatched on
// the main thread, at the start of the frame after the data has played to its end; a stopped
// channel never completes.
class SoundChannel : public events::EventDispatcher {
  VELLUM_CLASS(SoundChannel)
 public:
  // A channel of the voice (none: a channel that plays nothing). Called again by the sound
  // that reuses the channel for a new playback: full volume, centred.
  void init(std::shared_ptr<loom::media::Voice> voice = nullptr);
  // The channel still refers to the voice (it completed, or still plays).
  bool holds(const loom::media::Voice* voice) const { return _voice.get() == voice; }

  // Seconds from the start of the sound; kept at its last value once stopped.
  double get_position();
  // Levels (0 .. 1) of the last mixed block, volume and pan applied.
  double get_leftPeak();
  double get_rightPeak();
  // A copy of the current volume and pan.
  core::Ref<SoundTransform> get_soundTransform();
  // Takes the volume and pan from the next mixed block. A value that is not a number counts
  // as 0 (silence, centre); volumes below 0 are 0, pans are kept within -1 .. 1 and volumes
  // at or below MAX_VOLUME.
  core::Ref<SoundTransform> set_soundTransform(const core::Ref<SoundTransform>& transform);
  virtual void stop();
  // Dispatches "soundComplete", with the event of the last completion when nobody kept it.
  void dispatchComplete();

  static constexpr double MAX_VOLUME = 1000;

 private:
  std::shared_ptr<loom::media::Voice> _voice;
  double _volume = 1;
  double _pan = 0;
  double _stoppedAt = 0;
  core::Ref<events::Event> _completeEvent;
};

}  // namespace vellum::media
