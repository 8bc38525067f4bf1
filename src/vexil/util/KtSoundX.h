#pragma once

#include <optional>
#include <string>

#include "kite/system/KtSound.h"
#include "vellum/core/Callable.h"

namespace com::corvanta::vexil {

// The game's sound object: an engine sound with the id its owner plays it under, the asset id
// it was loaded from (so the platform's cached copy can be dropped), end and loop callbacks
// that receive the sound itself, and direct control of the channel's position.
class KtSoundX : public kite::system::KtSound {
  VELLUM_CLASS(KtSoundX)
 public:
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtSoundX>&)>;

  void init(const Callback& onEnd = nullptr, const Callback& onLoop = nullptr);

  Callback _onEnd;
  Callback _onLoop;
  std::optional<std::string> str_id;
  std::string embeddedSound;

  using kite::system::KtSound::loadEmbedded;
  vellum::core::Ref<kite::system::KtSound> loadEmbedded(
      const vellum::core::Dynamic& source, bool looped = false, bool autoDestroy = false,
      const vellum::core::Callable<void()>& onComplete = nullptr) override;
  // Replaces the engine sound's end: the callbacks instead of onComplete, loops from 0.
  void stopped(vellum::events::Event& event) override;
  // Restarts playback at the position (seconds), whatever the state.
  virtual void setChannelPosition(double position);
  // Needs a channel.
  virtual double getChannelPosition();
  // Drops the platform's cached copy of the loaded asset and resets the sound.
  virtual void clearVellumCache();
  virtual bool isLooping() const { return looped; }
  virtual void setLoop(bool loop) { looped = loop; }
  virtual bool isSameAndLooping(const std::optional<std::string>& id) const {
    return looped && str_id == id;
  }
  virtual bool isSameAndReady(const std::optional<std::string>& id) const {
    return !active && str_id == id;
  }
};

}  // namespace com::corvanta::vexil
