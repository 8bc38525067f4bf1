#include "vellum/media/Sound.h"

#include <cmath>

#include "loom/Assets.h"
#include "loom/media/Mixer.h"
#include "loom/media/Mp3Decoder.h"
#include "loom/media/SoundDecoder.h"
#include "loom/media/Voice.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/media/ID3Info.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"
#include "vellum/net/URLRequest.h"

namespace vellum::media {

using loom::media::Mixer;
using loom::media::SoundDecoder;

void Sound::init(std::vector<uint8_t> bytes) {
  _bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void Sound::probe() {
  if (_probed) return;
  _probed = true;
  _source = SoundDecoder::open(_bytes);
  _length = _source ? _source->length() : 0;
}

double Sound::get_length() {
  probe();
  return _length;
}

core::Ref<SoundChannel> Sound::play(double startTime, int32_t loops,
                                    const core::Ref<SoundTransform>& transform) {
  probe();
  auto decoder = _source ? _source->reopen() : nullptr;
  if (!decoder) return nullptr;
  if (!std::isfinite(startTime) || startTime < 0) startTime = 0;
  const double startFrame = std::floor(startTime * decoder->rate());
  auto voice = std::make_shared<loom::media::Voice>(
      std::move(decoder), static_cast<int64_t>(std::fmin(startFrame, 9.0e15)), loops);
  auto channel = core::make<SoundChannel>(voice);
  if (transform) channel->set_soundTransform(transform);
  // The voice keeps its channel alive until it completes or is stopped, as a playing sound
  // goes on when nothing else holds its channel.
  voice->onComplete = [channel] {
    auto event = core::make<events::Event>(events::Event::SOUND_COMPLETE, false, false);
    channel->dispatchEvent(*event);
  };
  Mixer::shared().add(voice);
  return channel;
}

void Sound::load(const core::Ref<net::URLRequest>& request) {
  std::vector<uint8_t> bytes;
  if (request) {
    try {
      // The asset libraries refuse absolute ids and ".." segments; a web address is no id.
      if (request->url.find("://") == std::string::npos) {
        if (auto found = loom::Assets::getBytes(request->url)) bytes = std::move(*found);
      }
    } catch (const core::Error&) {
      bytes.clear();
    }
  }
  _bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  _probed = false;
  _id3 = nullptr;
  probe();
  // Only MP3 files carry ID3 tags.
  auto* mp3 = dynamic_cast<loom::media::Mp3Decoder*>(_source.get());
  auto tags = mp3 ? mp3->tags() : std::nullopt;
  if (!tags) return;
  auto info = core::make<ID3Info>();
  info->songName = tags->songName;
  info->artist = tags->artist;
  info->album = tags->album;
  // Like the platform's other sound events, after the current step.
  auto self = std::static_pointer_cast<Sound>(shared_from_this());
  Mixer::shared().post([self, info] {
    self->_id3 = info;
    auto event = core::make<events::Event>(events::Event::ID3, false, false);
    self->dispatchEvent(*event);
  });
}

}  // namespace vellum::media

VELLUM_DEFINE_CLASS(vellum::media::Sound, "vellum.media.Sound", vellum::events::EventDispatcher) {
  using vellum::media::Sound;
  c.accessor("length", &Sound::get_length).accessor("id3", &Sound::get_id3).constructor();
}
