#pragma once

#include "kite/KtBasic.h"
#include "vellum/core/Callable.h"

namespace vellum::media {
class Sound;
class SoundChannel;
}  // namespace vellum::media

namespace kite::system {

class KtSoundGroup;

// An engine sound in its least form: a loaded platform sound, its settings and its playback.
// When the platform cannot play the sound, the object stops existing and reports nothing.
// Fading, panning, proximity and the master volume come with the full sound.
class KtSound : public KtBasic {
  VELLUM_CLASS(KtSound)
 public:
  void init();

  // Survives state switches (but not a forced destroy of the sound front end).
  bool persist = false;
  bool looped = false;
  bool autoDestroy = false;
  double volume = 1;
  bool playing = false;
  vellum::core::Callable<void()> onComplete;
  // The group keeps its sounds; a sound only knows its group.
  vellum::core::WeakRef<KtSoundGroup> group;

  // Loads the sound and resets the playback state; returns this sound.
  virtual vellum::core::Ref<KtSound> loadEmbedded(
      const vellum::core::Ref<vellum::media::Sound>& sound, bool looped = false,
      bool autoDestroy = false, const vellum::core::Callable<void()>& onComplete = nullptr);
  virtual vellum::core::Ref<KtSound> play(bool forceRestart = false, double startTime = 0);
  virtual void stop();
  virtual void onFocus();
  virtual void onFocusLost();
  void update(double elapsed) override;
  void destroy() override;

  const vellum::core::Ref<vellum::media::Sound>& sound() const { return _sound; }

 protected:
  vellum::core::Ref<vellum::media::Sound> _sound;
  vellum::core::Ref<vellum::media::SoundChannel> _channel;
};

}  // namespace kite::system
