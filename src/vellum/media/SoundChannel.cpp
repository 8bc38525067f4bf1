#include "vellum/media/SoundChannel.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(vellum::media::SoundChannel, "vellum.media.SoundChannel",
                    vellum::events::EventDispatcher) {
  c.field("position", &vellum::media::SoundChannel::position);
}
