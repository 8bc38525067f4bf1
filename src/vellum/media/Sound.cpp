#include "vellum/media/Sound.h"

#include <atomic>
#include <cmath>
#include <mutex>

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

namespace {

// Completes the channel the voice keeps alive; a plain pointer, so the callable is stored
// in place.
struct Completion {
  SoundChannel* channel;
  void operator()() const {
    channel->dispatchComplete();
  }
};

}  // namespace

Sound::Playback* Sound::idlePlayback() {
  for (auto& p : _kept) {
    loom::media::Voice* voice = p.voice.get();
    // Its completion ran or was dropped; no listener is left from the last playback.
    if (voice->onComplete || p.channel->hasEventListener(events::Event::SOUND_COMPLETE))
      continue;
    // Only this list and the channel hold the voice, and only this list and the voice's hold
    // the channel: no mixer list, no caller. A playback completing now (a loop playing
    // itself again from its completion) is also held by the completion's dispatch: the
    // mixer's list of ended voices, its hold on the channel and the channel's hold on itself
    // while it dispatches.
    const bool completing = Mixer::shared().completing() == p.channel.get();
    const long channelHolds =
        1 + (voice->keepAlive ? 1 : 0) +
        (completing ? 1 + (p.channel->isDispatching(events::Event::SOUND_COMPLETE) ? 1 : 0) : 0);
    if (p.channel.use_count() != channelHolds) continue;
    if (p.voice.use_count() != 1 + (p.channel->holds(voice) ? 1 : 0) + (completing ? 1 : 0))
      continue;
    // The audio side let go of it (its last block's hold) before the count fell.
    std::atomic_thread_fence(std::memory_order_acquire);
    std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
    if (voice->stopped || voice->finished()) return &p;
  }
  return nullptr;
}

core::Ref<SoundChannel> Sound::play(double startTime, int32_t loops,
                                    const core::Ref<SoundTransform>& transform) {
  probe();
  if (!_source) return nullptr;
  if (!std::isfinite(startTime) || startTime < 0) startTime = 0;
  const double startFrame = std::floor(startTime * _source->rate());
  const auto start = static_cast<int64_t>(std::fmin(startFrame, 9.0e15));
  std::shared_ptr<loom::media::Voice> voice;
  core::Ref<SoundChannel> channel;
  if (Playback* idle = idlePlayback()) {
    voice = idle->voice;
    channel = idle->channel;
    voice->keepAlive = nullptr;
    voice->restart(start, loops);
    channel->init(voice);
  } else {
    auto decoder = _source->reopen();
    if (!decoder) return nullptr;
    voice = std::make_shared<loom::media::Voice>(std::move(decoder), start, loops);
    channel = core::make<SoundChannel>(voice);
    if (_kept.size() < KEPT) _kept.push_back({voice, channel});
  }
  if (transform) channel->set_soundTransform(transform);
  // The voice keeps its channel alive until it completes or is stopped, as a playing sound
  // goes on when nothing else holds its channel.
  voice->keepAlive = channel;
  voice->onComplete = Completion{channel.get()};
  Mixer::shared().add(voice);
  return channel;
}

void Sound::prepare(const events::Listener& completion) {
  probe();
  if (!_source || _kept.size() >= KEPT || idlePlayback()) return;
  auto decoder = _source->reopen();
  if (!decoder) return;
  auto voice = std::make_shared<loom::media::Voice>(std::move(decoder), 0, 0);
  // In no mixer list: over, as a stopped playback is, so the next play restarts it.
  voice->stopped = true;
  auto channel = core::make<SoundChannel>(voice);
  if (completion) {
    channel->addEventListener(events::Event::SOUND_COMPLETE, completion);
    channel->removeEventListener(events::Event::SOUND_COMPLETE, completion);
  }
  _kept.push_back({voice, channel});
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
  _kept.clear();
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
