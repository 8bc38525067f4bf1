/*
 * Controls one voice of the shared mixer and reports its state. Volume and pan are kept here as
 * well as in the voice, so they can still be read after `stop` has let the voice go. What the
 * mixer also uses of the voice is read and written under the mixer's mutex. A completion leaves
 * the voice in place, while `stop` gives it up for good unless `init` brings another.
 */
#include "vellum/media/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "loom/media/Mixer.h"
#include "loom/media/Voice.h"
#include "vellum/core/Reflect.h"
#include "vellum/media/SoundTransform.h"

namespace vellum::media {

using loom::media::Mixer;

// Resets what the last playback left, but keeps the completion event for reuse.
void SoundChannel::init(std::shared_ptr<loom::media::Voice> voice) {
  _voice = std::move(voice);
  _volume = 1;
  _pan = 0;
  _stoppedAt = 0;
  // Made at the start, so the first completion allocates nothing either.
  if (_voice && !_completeEvent)
    _completeEvent = core::make<events::Event>(events::Event::SOUND_COMPLETE, false, false);
}

double SoundChannel::get_position() {
  if (!_voice) return _stoppedAt;
  std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
  return _voice->position();
}

double SoundChannel::get_leftPeak() {
  if (!_voice) return 0;
  std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
  // A finished voice reads as silent, whatever its last block measured.
  return _voice->finished() ? 0 : _voice->leftPeak();
}

double SoundChannel::get_rightPeak() {
  if (!_voice) return 0;
  std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
  return _voice->finished() ? 0 : _voice->rightPeak();
}

core::Ref<SoundTransform> SoundChannel::get_soundTransform() {
  return core::make<SoundTransform>(_volume, _pan);
}

core::Ref<SoundTransform> SoundChannel::set_soundTransform(
    const core::Ref<SoundTransform>& transform) {
  // Null changes nothing and is handed back.
  if (!transform) return transform;
  // NaN fails every comparison, so it is tested first: it must never reach the mix.
  const double v = transform->volume;
  const double p = transform->pan;
  // A volume of 2000 becomes 1000, and a pan of -3 becomes -1.
  _volume = std::isnan(v) ? 0 : std::clamp(v, 0.0, MAX_VOLUME);
  _pan = std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0);
  if (_voice) {
    std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
    _voice->volume = _volume;
    _voice->pan = _pan;
  }
  return transform;
}

void SoundChannel::dispatchComplete() {
  // One a listener kept, or one a dispatch of it is still using, is left alone.
  if (!_completeEvent || _completeEvent.use_count() != 1)
    _completeEvent = core::make<events::Event>(events::Event::SOUND_COMPLETE, false, false);
  else
    resetForDispatch(*_completeEvent);
  // This second reference raises the count to 2, so a completion dispatched from within a listener
  // makes its own event instead of resetting this one.
  auto event = _completeEvent;
  dispatchEvent(*event);
}

void SoundChannel::stop() {
  if (!_voice) return;
  // The local reference keeps the voice alive for the steps below, and the emptied member makes a
  // second `stop` return at once.
  auto voice = std::move(_voice);
  _voice = nullptr;
  Mixer::shared().remove(voice);
  {
    std::lock_guard<std::mutex> lock(Mixer::shared().mutex());
    _stoppedAt = voice->position();
  }
  // Drops the voice's hold on this channel.
  voice->onComplete = nullptr;
  // Comes last because it may release the final reference to this channel; no member is touched
  // afterwards.
  voice->keepAlive = nullptr;
}

}  // namespace vellum::media

VELLUM_DEFINE_CLASS(vellum::media::SoundChannel, "vellum.media.SoundChannel",
                    vellum::events::EventDispatcher) {
  using vellum::media::SoundChannel;
  c.accessor("position", &SoundChannel::get_position)
      .accessor("leftPeak", &SoundChannel::get_leftPeak)
      .accessor("rightPeak", &SoundChannel::get_rightPeak);
}
