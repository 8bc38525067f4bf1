#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedGroup.h"
#include "kite/system/KtSound.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace vellum::media {
class Sound;
}
namespace kite::system {
class KtSoundGroup;
}

namespace kite::system::frontEnds {

// The engine's sound service: the master volume and mute (read by every engine sound), the
// one music sound, the pool of effect sounds and the two default groups.
class SoundFrontEnd : public vellum::core::Object {
 public:
  using KeyList = std::optional<std::vector<int32_t>>;

  void init();

  vellum::core::Ref<kite::system::KtSound> music;
  vellum::core::Ref<kite::system::KtSoundGroup> defaultMusicGroup;
  vellum::core::Ref<kite::system::KtSoundGroup> defaultSoundGroup;
  vellum::core::Ref<kite::group::KtTypedGroup<kite::system::KtSound>> list;

  bool soundTrayEnabled = true;
  bool muted = false;
  // Change it through set_volume, which clamps and tells the handler.
  double volume = 1;
  // Told the effective master volume (0 while muted).
  vellum::core::Callable<void(double)> volumeHandler;
  // None switches a key kind off.
  KeyList muteKeys;
  KeyList volumeUpKeys;
  KeyList volumeDownKeys;

  // Loads the asset into the one music sound (made at the first call) and plays it.
  void playMusic(const vellum::core::Dynamic& sound, double volume = 1, bool looped = true,
                 const vellum::core::Ref<kite::system::KtSoundGroup>& group = nullptr);
  // A sound from the pool (a finished one recycled) loaded with the settings (an id as it is,
  // a url streamed), or null when neither a sound nor a url is given.
  vellum::core::Ref<kite::system::KtSound> load(
      const vellum::core::Dynamic& sound = nullptr, double volume = 1, bool looped = false,
      const vellum::core::Ref<kite::system::KtSoundGroup>& group = nullptr,
      bool autoDestroy = false, bool autoPlay = false, const std::string& url = std::string(),
      const vellum::core::Callable<void()>& onComplete = nullptr);
  // The platform sound of a "SOUND" or "MUSIC" asset, kept in the platform cache; null else.
  vellum::core::Ref<vellum::media::Sound> cache(const std::string& id);
  void cacheAll();
  // A pooled sound loaded with the asset (an id goes through cache) and started.
  vellum::core::Ref<kite::system::KtSound> play(
      const vellum::core::Dynamic& sound, double volume = 1, bool looped = false,
      const vellum::core::Ref<kite::system::KtSoundGroup>& group = nullptr,
      bool autoDestroy = true, const vellum::core::Callable<void()>& onComplete = nullptr);
  vellum::core::Ref<kite::system::KtSound> stream(
      const std::string& url, double volume = 1, bool looped = false,
      const vellum::core::Ref<kite::system::KtSoundGroup>& group = nullptr,
      bool autoDestroy = true, const vellum::core::Callable<void()>& onComplete = nullptr);
  void pause();
  void resume();
  // Destroys the music (unless persistent and not forced) and every sound of the pool that is
  // not persistent (all of them when forced).
  void destroy(bool forceDestroy = false);
  void toggleMuted();
  void changeVolume(double amount);
  // There is no sound tray.
  void showSoundTray() {}
  // The engine store's "volume" and "mute", when present.
  void loadSavedPrefs();
  double set_volume(double value);
  void update(double elapsed);
  void onFocusLost();
  void onFocus();
};

}  // namespace kite::system::frontEnds
