/*
 * Stores volume and pan exactly as given; limits are applied when a channel takes them in
 * `SoundChannel::set_soundTransform`, which copies the two numbers.
 */
#include "vellum/media/SoundTransform.h"

#include "vellum/core/Reflect.h"

namespace vellum::media {

void SoundTransform::init(double volume_, double pan_) {
  volume = volume_;
  pan = pan_;
}

}  // namespace vellum::media

VELLUM_DEFINE_CLASS(vellum::media::SoundTransform, "vellum.media.SoundTransform",
                    vellum::core::Object) {
  using vellum::media::SoundTransform;
  c.field("volume", &SoundTransform::volume).field("pan", &SoundTransform::pan).constructor();
}
