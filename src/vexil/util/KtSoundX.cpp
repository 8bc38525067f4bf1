/*
 * Routes the end of playback to the owner's callbacks, remembers which asset was loaded, and
 * restarts the channel at a chosen position. The two callbacks are given at init() and used by
 * stopped(), which either plays again or cleans up.
 */
#include "vexil/util/KtSoundX.h"

#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/media/SoundChannel.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

void KtSoundX::init(const Callback& onEnd, const Callback& onLoop) {
  embeddedSound.clear();
  _onEnd = onEnd;
  _onLoop = onLoop;
  KtSound::init();
}

Ref<kite::system::KtSound> KtSoundX::loadEmbedded(const vellum::core::Dynamic& source,
                                                  bool looped_, bool autoDestroy_,
                                                  const vellum::core::Callable<void()>& done) {
  if (source.isString()) embeddedSound = source.as<std::string>();
  return KtSound::loadEmbedded(source, looped_, autoDestroy_, done);
}

void KtSoundX::stopped(vellum::events::Event& /*event*/) {
  // Held through the call, so a callback that drops the owner's last reference does not free the
  // sound before the clean-up below.
  auto me = self<KtSoundX>();
  if (looped) {
    // The loop test came before this call, so a callback that turns looping off still gets one
    // more round, and _onEnd follows that.
    if (_onLoop) _onLoop(me);
    cleanup(false);
    play();
  } else {
    if (_onEnd) _onEnd(me);
    cleanup(autoDestroy);
  }
}

void KtSoundX::setChannelPosition(double position) {
  cleanup(false, false);
  startSound(position);
}

double KtSoundX::getChannelPosition() {
  return _channel ? _channel->get_position() : 0;
}

void KtSoundX::clearVellumCache() {
  // The id is the key to the cached copy, so it is cleared only after the removal.
  if (!embeddedSound.empty()) vellum::Assets::cache.removeSound(embeddedSound);
  embeddedSound.clear();
  cleanup(true);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::KtSoundX, "com.corvanta.vexil.KtSoundX",
                    kite::system::KtSound) {}
