/*
 * Wraps encoded sound bytes in a reflected object; fromFile reads the file and passes its bytes on
 * through fromBytes.
 */
#include "loom/audio/AudioBuffer.h"

#include "loom/utils/Bytes.h"
#include "vellum/core/Reflect.h"

namespace loom::audio {

VELLUM_DEFINE_CLASS(loom::audio::AudioBuffer, "loom.audio.AudioBuffer", vellum::core::Object) {
  c.constructor();
}

void AudioBuffer::init(std::vector<uint8_t> encoded) {
  _data = std::move(encoded);
}

vellum::core::Ref<AudioBuffer> AudioBuffer::fromBytes(std::vector<uint8_t> encoded) {
  if (encoded.empty()) return nullptr;
  return vellum::core::make<AudioBuffer>(std::move(encoded));
}

vellum::core::Ref<AudioBuffer> AudioBuffer::fromFile(const std::string& path) {
  auto bytes = loom::utils::Bytes::readFile(path);
  // A file that reads as empty also ends as null, since fromBytes turns away an empty vector.
  return bytes ? fromBytes(std::move(bytes->data)) : nullptr;
}

}  // namespace loom::audio
