#include "kite/system/KtSound.h"

#include "kite/system/KtSoundGroup.h"
#include "vellum/core/Reflect.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"

namespace kite::system {

using vellum::core::Ref;

void KtSound::init() {
  KtBasic::init();
}

Ref<KtSound> KtSound::loadEmbedded(const Ref<vellum::media::Sound>& sound, bool looped_,
                                   bool autoDestroy_, const vellum::core::Callable<void()>& done) {
  stop();
  _sound = sound;
  looped = looped_;
  autoDestroy = autoDestroy_;
  onComplete = done;
  set_exists(true);
  set_active(true);
  return self<KtSound>();
}

Ref<KtSound> KtSound::play(bool forceRestart, double startTime) {
  if (!exists) return self<KtSound>();
  if (playing && !forceRestart) return self<KtSound>();
  stop();
  _channel = _sound ? _sound->play(startTime / 1000.0, 0) : nullptr;
  if (!_channel) {
    // The platform cannot play it: the sound goes quiet for good, without a report.
    set_exists(false);
    set_active(false);
    return self<KtSound>();
  }
  playing = true;
  return self<KtSound>();
}

void KtSound::stop() {
  if (_channel) _channel->stop();
  _channel = nullptr;
  playing = false;
}

void KtSound::onFocus() {}

void KtSound::onFocusLost() {}

void KtSound::update(double /*elapsed*/) {}

void KtSound::destroy() {
  KtBasic::destroy();
  stop();
  _sound = nullptr;
  onComplete = nullptr;
  if (auto g = group.lock()) g->remove(this);
  group.reset();
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtSound, "kite.system.KtSound", kite::KtBasic) {
  using kite::system::KtSound;
  c.field("persist", &KtSound::persist)
      .field("looped", &KtSound::looped)
      .field("autoDestroy", &KtSound::autoDestroy)
      .field("volume", &KtSound::volume)
      .field("playing", &KtSound::playing)
      .constructor();
}
