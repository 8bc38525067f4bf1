#include "vellum/media/Sound.h"

#include "vellum/core/Reflect.h"
#include "vellum/media/SoundChannel.h"

namespace vellum::media {

void Sound::init(std::vector<uint8_t> bytes) {
  _bytes = std::move(bytes);
}

core::Ref<SoundChannel> Sound::play(double /*startTime*/, int32_t /*loops*/) {
  return nullptr;
}

}  // namespace vellum::media

VELLUM_DEFINE_CLASS(vellum::media::Sound, "vellum.media.Sound", vellum::events::EventDispatcher) {
  c.accessor("length", &vellum::media::Sound::get_length).constructor();
}
