#pragma once

#include "vellum/events/EventDispatcher.h"

namespace vellum::media {

// One playback of a sound. The mixer that feeds channels comes with the audio output.
class SoundChannel : public events::EventDispatcher {
  VELLUM_CLASS(SoundChannel)
 public:
  // Seconds played.
  double position = 0;

  virtual void stop() {}
};

}  // namespace vellum::media
