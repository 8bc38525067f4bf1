#pragma once

#include <cstdint>
#include <vector>

#include "vellum/events/EventDispatcher.h"

namespace vellum::media {

class SoundChannel;

// A sound's encoded data. Playing it needs the audio output, which this platform does not
// have yet: `play` reports that it cannot play by returning no channel, as the platform does
// for any sound it cannot play.
class Sound : public events::EventDispatcher {
  VELLUM_CLASS(Sound)
 public:
  void init(std::vector<uint8_t> bytes = {});

  const std::vector<uint8_t>& bytes() const { return _bytes; }
  // Seconds; 0 while nothing decodes the data.
  double get_length() const { return 0; }

  // A new channel playing from `startTime` seconds, or null when the sound cannot be played.
  virtual core::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0);

 private:
  std::vector<uint8_t> _bytes;
};

}  // namespace vellum::media
