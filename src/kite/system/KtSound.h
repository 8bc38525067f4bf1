#pragma once

#include <optional>
#include <string>

#include "kite/KtBasic.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"

namespace vellum::core {
class ClassInfo;
}
namespace vellum::events {
class Event;
}
namespace vellum::media {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace vellum::media

namespace kite {
class KtObject;
}
namespace kite::tweens {
class KtTween;
}

namespace kite::system {

class KtSoundGroup;

// The engine's playable sound: the data of one asset or stream, its platform channel while it
// plays, and the channel's volume worked out from the front end's mute and master volume, the
// group's volume, its own volume and a distance factor (m × G × g × v × a). Pauses and resumes,
// loops by restarting itself at `loopTime`, fades through number tweens and calls back when
// playback ends. All times are seconds. When the platform cannot play the data the sound stops
// existing and reports nothing: its owner sees a free object.
class KtSound : public KtBasic {
  VELLUM_CLASS(KtSound)
 public:
  using FadeCallback = vellum::core::Callable<void(const vellum::core::Ref<kite::tweens::KtTween>&)>;

  void init();

  double x = 0;
  double y = 0;
  // Survives a screen change (read by the sound front end).
  bool persist = false;
  // From the ID3 information of a stream.
  std::optional<std::string> name;
  std::optional<std::string> artist;
  double amplitude = 0;
  double amplitudeLeft = 0;
  double amplitudeRight = 0;
  bool autoDestroy = false;
  vellum::core::Callable<void()> onComplete;
  double time = 0;
  bool looped = false;
  double loopTime = 0;

  virtual void reset();
  void destroy() override;
  void kill() override;
  void update(double elapsed) override;
  // A source is a platform sound, a class (instantiated; used if it makes a platform sound)
  // or an asset id (a "SOUND" or "MUSIC" asset). Anything else leaves the sound without data.
  virtual vellum::core::Ref<KtSound> loadEmbedded(
      const vellum::core::Dynamic& source, bool looped = false, bool autoDestroy = false,
      const vellum::core::Callable<void()>& onComplete = nullptr);
  // The class's instance made with no arguments, if it is a platform sound.
  virtual vellum::core::Ref<KtSound> loadEmbedded(
      const vellum::core::ClassInfo& cls, bool looped = false, bool autoDestroy = false,
      const vellum::core::Callable<void()>& onComplete = nullptr);
  virtual vellum::core::Ref<KtSound> loadStream(
      const std::string& url, bool looped = false, bool autoDestroy = false,
      const vellum::core::Callable<void()>& onComplete = nullptr);
  virtual vellum::core::Ref<KtSound> proximity(double x, double y,
                                               const vellum::core::Ref<KtObject>& target,
                                               double radius, bool pan = true);
  virtual vellum::core::Ref<KtSound> play(bool forceRestart = false, double startTime = 0);
  // Readies the loaded data's next start, so that a play in a later frame allocates nothing.
  virtual void prepare();
  virtual vellum::core::Ref<KtSound> resume();
  virtual vellum::core::Ref<KtSound> pause();
  virtual vellum::core::Ref<KtSound> stop();
  virtual vellum::core::Ref<KtSound> fadeOut(double duration = 1, double to = 0,
                                             const FadeCallback& onComplete = nullptr);
  virtual vellum::core::Ref<KtSound> fadeIn(double duration = 1, double from = 0, double to = 1,
                                            const FadeCallback& onComplete = nullptr);
  virtual void volumeTween(double value);
  // Own volume × distance factor, without the group, the master volume and the mute.
  virtual double getActualVolume();
  virtual void setPosition(double x = 0, double y = 0);
  // The volume rule: the transform's volume becomes m × G × g × v × a, and a playing channel
  // gets the transform.
  virtual void updateTransform();
  virtual void startSound(double position);
  virtual void stopped(vellum::events::Event& event);
  virtual void cleanup(bool destroySound, bool resetPosition = true);
  virtual void gotID3(vellum::events::Event& event);
  virtual void onFocus();
  virtual void onFocusLost();
  virtual vellum::core::Ref<KtSoundGroup> get_group() const;
  virtual vellum::core::Ref<KtSoundGroup> set_group(const vellum::core::Ref<KtSoundGroup>& group);
  virtual bool get_playing() const;
  virtual double get_volume() const;
  // Clamped to 0 .. 1 (a value that is no number counts as 0); returns the value given.
  virtual double set_volume(double volume);
  virtual double get_pan() const;
  virtual double set_pan(double pan);
  std::string toString() override;

  const vellum::core::Ref<vellum::media::Sound>& sound() const { return _sound; }
  const vellum::core::Ref<vellum::media::SoundChannel>& channel() const { return _channel; }
  const vellum::core::Ref<vellum::media::SoundTransform>& transform() const { return _transform; }

 protected:
  vellum::core::Ref<vellum::media::Sound> _sound;
  vellum::core::Ref<vellum::media::SoundChannel> _channel;
  vellum::core::Ref<vellum::media::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _volumeAdjust = 1;
  vellum::core::Ref<KtObject> _target;
  double _radius = 0;
  bool _proximityPan = false;
  bool _alreadyPaused = false;
  // The group holds its sounds; a sound holds its group weakly.
  vellum::core::WeakRef<KtSoundGroup> _group;

 private:
  // Bound once: binding allocates, and a sound that loops adds and removes it every round.
  const vellum::core::Callable<void(vellum::events::Event&)>& stoppedListener();
  vellum::core::Callable<void(vellum::events::Event&)> _stoppedListener;
  // The end of both loads.
  vellum::core::Ref<KtSound> finishLoad(bool looped, bool autoDestroy,
                                        const vellum::core::Callable<void()>& onComplete);
};

}  // namespace kite::system
