#pragma once

#include "vellum/core/Object.h"

namespace vellum::media {

// The volume (1 is full) and pan (-1 left .. 1 right) a channel plays with.
class SoundTransform : public core::Object {
  VELLUM_CLASS(SoundTransform)
 public:
  void init(double volume = 1, double pan = 0);

  double volume = 1;
  double pan = 0;
};

}  // namespace vellum::media
