/*
 * Runs one platform sound from load to end, with a non-null `_channel` as the mark of playing.
 * Each load clears the old state through `cleanup(true)`, sets `_sound` and ends in `finishLoad`,
 * after which `play` may start it. `startSound` is the one place that opens a channel; `cleanup`
 * and `destroy` close it. Volume has several sources (fade, group, distance), and they all meet in
 * `updateTransform`, which writes the shared `_transform` and hands it to the channel. Pausing
 * closes the channel and remembers `time`, so resuming is a new start at that position.
 */
#include "kite/system/KtSound.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtSoundGroup.h"
#include "kite/system/frontEnds/SoundFrontEnd.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/TweenOptions.h"
#include "kite/tweens/misc/NumTween.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/Event.h"
#include "vellum/media/ID3Info.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"
#include "vellum/net/URLRequest.h"

namespace kite::system {

using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::Listener;
using vellum::media::Sound;
using vellum::media::SoundTransform;

// A new sound does not exist yet, so `play` returns at once until a load sets `exists`.
void KtSound::init() {
  KtBasic::init();
  set_exists(false);
  set_active(false);
  set_visible(false);
  reset();
}

// Closes the channel, drops the data and callback through `destroy`, then puts the playing state
// back to its defaults. `persist` and the group are left alone, so a sound loaded again still
// belongs to its group.
void KtSound::reset() {
  // The transform is kept, put back to full volume and centred: a reset sound (a track's end
  // dropping its data) allocates nothing.
  Ref<SoundTransform> kept = _transform;
  destroy();
  x = y = 0;
  time = 0;
  _paused = false;
  _volume = 1;
  _volumeAdjust = 1;
  looped = false;
  loopTime = 0;
  _target = nullptr;
  _radius = 0;
  _proximityPan = false;
  set_visible(false);
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  _transform = kept ? std::move(kept) : make<SoundTransform>();
  _transform->volume = 1;
  _transform->pan = 0;
}

void KtSound::destroy() {
  _transform = nullptr;
  set_exists(false);
  set_active(false);
  _target = nullptr;
  name.reset();
  artist.reset();
  if (_channel) {
    // The listener comes off before the stop, so ending the channel here cannot lead into
    // `stopped` and restart a looped sound.
    _channel->removeEventListener(Event::SOUND_COMPLETE, stoppedListener());
    _channel->stop();
    _channel = nullptr;
  }
  if (_sound) {
    // Bound only when there is a listener to remove: binding allocates.
    if (_sound->hasEventListener(Event::ID3))
      _sound->removeEventListener(Event::ID3, Listener::bind(this, &KtSound::gotID3));
    _sound = nullptr;
  }
  onComplete = nullptr;
  // The group keeps a destroyed sound listed; its volume setter passes over it.
  KtBasic::destroy();
}

// Closes the channel and rewinds but keeps the data, unlike `destroy`.
void KtSound::kill() {
  KtBasic::kill();
  cleanup(false);
}

void KtSound::update(double /*elapsed*/) {
  if (!_channel) return;
  time = _channel->get_position();
  double factor = 1;
  // Volume falls linearly with distance: with a radius of 200 and a target 50 away, the ratio is
  // 0.25 and the factor 0.75. At 200 or further the sound is silent.
  if (_target) {
    auto here = kite::math::KtPoint::get(x, y);
    auto there = kite::math::KtPoint::get(_target->x, _target->y);
    const double d = here->distanceTo(there);
    here->put();
    there->put();
    // A radius of 0 leaves only the listener's own spot audible.
    const double ratio = _radius > 0 ? d / _radius : (d > 0 ? 1 : 0);
    factor = 1 - std::clamp(ratio, 0.0, 1.0);
    if (_proximityPan && _transform) {
      // Uses the horizontal offset alone: 50 to the right of the target with radius 200 gives
      // 0.25. With a radius of 0 the division gives an infinity, clamped to one side, or NaN at
      // the same x, which is centred.
      const double p = (x - _target->x) / _radius;
      _transform->pan = std::isnan(p) ? 0 : std::clamp(p, -1.0, 1.0);
    }
  }
  _volumeAdjust = factor;
  updateTransform();
  if (!_channel || !_transform) return;
  // The peaks are divided by the applied volume, so a peak of 0.3 at volume 0.5 reads as 0.6. Zero
  // volume takes the other branch to avoid dividing by it.
  const double v = _transform->volume;
  if (v > 0) {
    amplitudeLeft = _channel->get_leftPeak() / v;
    amplitudeRight = _channel->get_rightPeak() / v;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitude = amplitudeLeft = amplitudeRight = 0;
  }
}

Ref<KtSound> KtSound::loadEmbedded(const vellum::core::Dynamic& source, bool looped_,
                                   bool autoDestroy_, const vellum::core::Callable<void()>& done) {
  // A null source leaves the current data and playback untouched; any other source clears them
  // first, even if it then yields no sound.
  if (source.isNull()) return self<KtSound>();
  cleanup(true);
  Ref<Sound> data;
  if (source.kind() == vellum::core::Dynamic::Kind::Object) {
    data = std::dynamic_pointer_cast<Sound>(
        static_cast<std::shared_ptr<vellum::core::Object>>(source.asObject()));
  } else if (source.isString()) {
    const std::string id = source.as<std::string>();
    if (vellum::Assets::exists(id, "SOUND") || vellum::Assets::exists(id, "MUSIC"))
      data = vellum::Assets::getSound(id, true);
  }
  _sound = data;
  return finishLoad(looped_, autoDestroy_, done);
}

Ref<KtSound> KtSound::loadEmbedded(const vellum::core::ClassInfo& cls, bool looped_,
                                   bool autoDestroy_, const vellum::core::Callable<void()>& done) {
  cleanup(true);
  auto instance = vellum::core::Reflect::createInstance(cls.name());
  _sound = std::dynamic_pointer_cast<Sound>(static_cast<std::shared_ptr<vellum::core::Object>>(instance));
  return finishLoad(looped_, autoDestroy_, done);
}

Ref<KtSound> KtSound::loadStream(const std::string& url, bool looped_, bool autoDestroy_,
                                 const vellum::core::Callable<void()>& done) {
  cleanup(true);
  _sound = make<Sound>();
  // Added before the load starts, so early ID3 information is not missed.
  _sound->addEventListener(Event::ID3, Listener::bind(this, &KtSound::gotID3));
  _sound->load(make<vellum::net::URLRequest>(url));
  return finishLoad(looped_, autoDestroy_, done);
}

// Must run after `cleanup(true)`, which clears the flags and callback set here. The sound exists
// from now on even when `_sound` is null; `startSound` then returns without a channel.
Ref<KtSound> KtSound::finishLoad(bool looped_, bool autoDestroy_,
                                 const vellum::core::Callable<void()>& done) {
  looped = looped_;
  autoDestroy = autoDestroy_;
  updateTransform();
  set_exists(true);
  onComplete = done;
  return self<KtSound>();
}

// Stores the settings only; the distance factor and pan are worked out by the next `update` that
// finds a channel.
Ref<KtSound> KtSound::proximity(double x_, double y_, const Ref<KtObject>& target, double radius,
                                bool pan) {
  setPosition(x_, y_);
  _target = target;
  _radius = radius;
  _proximityPan = pan;
  return self<KtSound>();
}

Ref<KtSound> KtSound::play(bool forceRestart, double startTime) {
  if (!exists) return self<KtSound>();
  if (forceRestart) {
    // Clears `_paused` too, so a forced restart begins at `startTime`. Without force, a paused
    // sound resumes at its own `time` and `startTime` is ignored.
    cleanup(false, true);
  } else if (_channel) {
    return self<KtSound>();
  }
  if (_paused) {
    resume();
  } else {
    startSound(startTime);
  }
  return self<KtSound>();
}

void KtSound::prepare() {
  if (_sound) _sound->prepare(stoppedListener());
}

Ref<KtSound> KtSound::resume() {
  if (_paused) startSound(time);
  return self<KtSound>();
}

Ref<KtSound> KtSound::pause() {
  if (!_channel) return self<KtSound>();
  // The position is read while the channel is still there, and the cleanup below is told not to
  // reset it, or resuming would start from 0.
  time = _channel->get_position();
  _paused = true;
  cleanup(false, false);
  return self<KtSound>();
}

// With `autoDestroy` the data and settings go as well; otherwise the sound is rewound and can be
// played again. `onComplete` is not called.
Ref<KtSound> KtSound::stop() {
  cleanup(autoDestroy, true);
  return self<KtSound>();
}

// Starts from the sound's own volume, not the mixed one, since each step goes through
// `set_volume`. Reaching `to` does not stop playback.
Ref<KtSound> KtSound::fadeOut(double duration, double to, const FadeCallback& done) {
  auto options = make<kite::tweens::TweenOptions>();
  options->onComplete = done;
  kite::tweens::KtTween::num(get_volume(), to, duration, options,
                             vellum::core::Callable<void(double)>::bind(this, &KtSound::volumeTween));
  return self<KtSound>();
}

Ref<KtSound> KtSound::fadeIn(double duration, double from, double to, const FadeCallback& done) {
  if (!_channel) play();
  auto options = make<kite::tweens::TweenOptions>();
  options->onComplete = done;
  kite::tweens::KtTween::num(from, to, duration, options,
                             vellum::core::Callable<void(double)>::bind(this, &KtSound::volumeTween));
  return self<KtSound>();
}

void KtSound::volumeTween(double value) {
  set_volume(value);
}

double KtSound::getActualVolume() {
  return _volume * _volumeAdjust;
}

void KtSound::setPosition(double x_, double y_) {
  x = x_;
  y = y_;
}

// With no mute, master 0.5, group 2, own volume 0.5 and distance factor 0.5 the result is 0.25. A
// sound without a front end or a living group counts those factors as 1. The product itself is not
// clamped.
void KtSound::updateTransform() {
  if (!_transform) return;
  const auto& front = KtG::sound;
  const double m = front && front->muted ? 0 : 1;
  const double master = front ? front->volume : 1;
  auto group = _group.lock();
  const double g = group ? group->get_volume() : 1;
  _transform->volume = m * master * g * getActualVolume();
  if (_channel) _channel->set_soundTransform(_transform);
}

void KtSound::startSound(double position) {
  if (!_sound) return;
  time = position;
  _paused = false;
  // The loop count passed is 0 because looping is done by `stopped`, which can restart at
  // `loopTime` instead of the beginning.
  _channel = _sound->play(position, 0, _transform);
  if (_channel) {
    _channel->addEventListener(Event::SOUND_COMPLETE, stoppedListener());
    set_active(true);
  } else {
    set_exists(false);
    set_active(false);
  }
}

const Listener& KtSound::stoppedListener() {
  if (!_stoppedListener) _stoppedListener = Listener::bind(this, &KtSound::stopped);
  return _stoppedListener;
}

// `onComplete` runs at the end of every round of a looped sound. `looped` is read after it, so the
// callback can clear the flag to end the loop.
void KtSound::stopped(Event& /*event*/) {
  if (onComplete) onComplete();
  if (looped) {
    // Drops the finished channel first; `play` would otherwise take the sound as still playing and
    // return.
    cleanup(false);
    play(false, loopTime);
  } else {
    cleanup(autoDestroy);
  }
}

// With `destroySound` this is a full reset and `resetPosition` has no effect. Otherwise the data
// stays, and `resetPosition` decides between a stop and a pause.
void KtSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    reset();
    return;
  }
  if (_channel) {
    _channel->removeEventListener(Event::SOUND_COMPLETE, stoppedListener());
    _channel->stop();
    _channel = nullptr;
  }
  set_active(false);
  if (resetPosition) {
    time = 0;
    _paused = false;
  }
}

void KtSound::gotID3(Event& /*event*/) {
  if (!_sound) return;
  if (const auto& id3 = _sound->get_id3()) {
    name = id3->songName;
    artist = id3->artist;
  }
  // Removed after the first event, whether or not it brought any information.
  _sound->removeEventListener(Event::ID3, Listener::bind(this, &KtSound::gotID3));
}

void KtSound::onFocus() {
  if (!_alreadyPaused) resume();
}

void KtSound::onFocusLost() {
  // Recorded before `pause` sets `_paused`, so a sound that was already paused stays paused when
  // focus returns.
  _alreadyPaused = _paused;
  pause();
}

Ref<KtSoundGroup> KtSound::get_group() const {
  return _group.lock();
}

Ref<KtSoundGroup> KtSound::set_group(const Ref<KtSoundGroup>& group) {
  auto old = _group.lock();
  if (old == group) return group;
  // Set before the groups are called, because they call back into this method. Moving from A to B,
  // A's `remove` sets the group to null in a nested call, then B's `add` lists the sound and sets
  // it to B again. The equality check above and the groups' own list checks end the recursion.
  _group = group;
  // Holds the sound alive while it is in neither list.
  auto me = self<KtSound>();
  if (old) old->remove(me);
  if (group) group->add(me);
  updateTransform();
  return group;
}

bool KtSound::get_playing() const {
  return _channel != nullptr;
}

double KtSound::get_volume() const {
  return _volume;
}

double KtSound::set_volume(double volume) {
  // NaN passes std::clamp unchanged; it would silence nothing and poison every product.
  _volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
  updateTransform();
  return volume;
}

double KtSound::get_pan() const {
  return _transform ? _transform->pan : 0;
}

double KtSound::set_pan(double pan) {
  // The channel receives the pan with the next `updateTransform`; while proximity panning is on,
  // `update` replaces the value.
  if (_transform) _transform->pan = pan;
  return pan;
}

std::string KtSound::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()),
                                                   LabelValuePair::weak("time", time),
                                                   LabelValuePair::weak("volume", _volume)});
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtSound, "kite.system.KtSound", kite::KtBasic) {
  using kite::system::KtSound;
  // `volume` is written through its setter, so reflected writes are clamped and applied too;
  // `playing` is given no setter.
  c.field("x", &KtSound::x)
      .field("y", &KtSound::y)
      .field("persist", &KtSound::persist)
      .field("amplitude", &KtSound::amplitude)
      .field("amplitudeLeft", &KtSound::amplitudeLeft)
      .field("amplitudeRight", &KtSound::amplitudeRight)
      .field("autoDestroy", &KtSound::autoDestroy)
      .field("time", &KtSound::time)
      .field("looped", &KtSound::looped)
      .field("loopTime", &KtSound::loopTime)
      .property("volume", &KtSound::_volume, &KtSound::set_volume)
      .accessor("pan", &KtSound::get_pan, &KtSound::set_pan)
      .accessor("playing", &KtSound::get_playing)
      .constructor();
}
