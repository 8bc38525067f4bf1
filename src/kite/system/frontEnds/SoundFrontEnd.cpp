#include "kite/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/KtSoundGroup.h"
#include "vellum/media/Sound.h"

namespace kite::system::frontEnds {

using kite::system::KtSound;
using kite::system::KtSoundGroup;
using vellum::core::make;
using vellum::core::Ref;

namespace {

bool anyReleased(const SoundFrontEnd::KeyList& keys) {
  // The optional itself: passing *keys would copy the list into a new optional each frame.
  return keys && !keys->empty() && KtG::keys && KtG::keys->anyJustReleased(keys);
}

}  // namespace

void SoundFrontEnd::init() {
  music = nullptr;
  defaultMusicGroup = make<KtSoundGroup>(1.0);
  defaultSoundGroup = make<KtSoundGroup>(1.0);
  list = make<kite::group::KtTypedGroup<KtSound>>(0);
  // 0 and numpad 0; numpad minus and minus; numpad plus and plus.
  muteKeys = std::vector<int32_t>{48, 96};
  volumeDownKeys = std::vector<int32_t>{109, 189};
  volumeUpKeys = std::vector<int32_t>{107, 187};
}

Ref<KtSound> SoundFrontEnd::load(const Ref<vellum::media::Sound>& sound, double volume_,
                                 bool looped, const Ref<KtSoundGroup>& group, bool autoDestroy,
                                 bool autoPlay, const std::string& url,
                                 const vellum::core::Callable<void()>& onComplete) {
  if (!sound && url.empty()) return nullptr;
  Ref<KtSound> s = list->recycle(&KtSound::staticClass());
  // Streaming from a url arrives with the full front end; it leaves the sound unloaded.
  s->loadEmbedded(sound, looped, autoDestroy, onComplete);
  s->set_volume(volume_);
  if (autoPlay) s->play();
  (group ? group : defaultSoundGroup)->add(s);
  return s;
}

void SoundFrontEnd::destroy(bool forceDestroy) {
  if (music && (forceDestroy || !music->persist)) {
    music->destroy();
    music = nullptr;
  }
  if (!list->members) return;
  auto sounds = *list->members;  // a destroy may change the pool's list
  for (const auto& s : sounds)
    if (s && (forceDestroy || !s->persist)) s->destroy();
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
}

void SoundFrontEnd::changeVolume(double amount) {
  muted = false;
  volume = std::clamp(volume + amount, 0.0, 1.0);
}

void SoundFrontEnd::update(double elapsed) {
  if (music && music->active) music->update(elapsed);
  if (list->exists && list->active) list->update(elapsed);
  if (anyReleased(muteKeys))
    toggleMuted();
  else if (anyReleased(volumeUpKeys))
    changeVolume(0.1);
  else if (anyReleased(volumeDownKeys))
    changeVolume(-0.1);
}

void SoundFrontEnd::onFocusLost() {
  if (music) music->onFocusLost();
  for (const auto& s : defaultSoundGroup->sounds) s->onFocusLost();
}

void SoundFrontEnd::onFocus() {
  if (music) music->onFocus();
  for (const auto& s : defaultSoundGroup->sounds) s->onFocus();
}

}  // namespace kite::system::frontEnds
