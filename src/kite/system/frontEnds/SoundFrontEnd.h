#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedGroup.h"
#include "kite/system/KtSound.h"
#include "vellum/core/Object.h"

namespace vellum::media {
class Sound;
}
namespace kite::system {
class KtSoundGroup;
}

namespace kite::system::frontEnds {

// The engine's sound service in the least form the frame loop and the splash need: the music,
// the pool of sounds, the default groups, the volume keys and loading a sound into the pool.
// Playing music, streaming, the sound tray and saved preferences come with the full one.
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
  double volume = 1;
  // None switches a key kind off.
  KeyList muteKeys;
  KeyList volumeUpKeys;
  KeyList volumeDownKeys;

  // A sound from the pool (a finished one recycled) loaded with the settings, or null when
  // neither a sound nor a url is given.
  vellum::core::Ref<kite::system::KtSound> load(
      const vellum::core::Ref<vellum::media::Sound>& sound = nullptr, double volume = 1,
      bool looped = false, const vellum::core::Ref<kite::system::KtSoundGroup>& group = nullptr,
      bool autoDestroy = false, bool autoPlay = false, const std::string& url = std::string(),
      const vellum::core::Callable<void()>& onComplete = nullptr);
  // Destroys the music (unless persistent and not forced) and every sound of the pool that is
  // not persistent (all of them when forced).
  void destroy(bool forceDestroy = false);
  void toggleMuted();
  void changeVolume(double amount);
  void update(double elapsed);
  void onFocusLost();
  void onFocus();
};

}  // namespace kite::system::frontEnds
