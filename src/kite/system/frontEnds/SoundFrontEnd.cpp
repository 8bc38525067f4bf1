/*
 * Plays music through one reused sound object and effects through a pool of recycled ones. Either
 * way a sound is picked, loaded, given its volume and group, and started if wanted. Master volume
 * and mute are stored separately, and the handler gets them combined into one effective level.
 * init must come first, because the pool it makes is used without a null check. Each update
 * advances the sounds before it looks at the volume keys.
 */
#include "kite/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>

#include "kite/KtG.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/system/KtSoundGroup.h"
#include "kite/util/KtSave.h"
#include "vellum/Assets.h"
#include "vellum/media/Sound.h"

namespace kite::system::frontEnds {

using kite::system::KtSound;
using kite::system::KtSoundGroup;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A missing or empty key list, or no keyboard, counts as nothing released.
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
  loadSavedPrefs();
}

void SoundFrontEnd::playMusic(const Dynamic& sound, double volume_, bool looped,
                              const Ref<KtSoundGroup>& group) {
  if (!music)
    music = make<KtSound>();
  else if (music->active)
    music->cleanup(music->autoDestroy, true);
  // The object carries over from track to track, so volume, persist and group are set again on
  // every call.
  music->loadEmbedded(sound, looped);
  music->set_volume(volume_);
  // Lets the music survive a destroy() that is not forced.
  music->persist = true;
  music->set_group(group ? group : defaultMusicGroup);
  music->play();
}

Ref<KtSound> SoundFrontEnd::load(const Dynamic& sound, double volume_, bool looped,
                                 const Ref<KtSoundGroup>& group, bool autoDestroy,
                                 bool autoPlay, const std::string& url,
                                 const vellum::core::Callable<void()>& onComplete) {
  // When both are given, the sound is used and the url is ignored.
  if (sound.isNull() && url.empty()) return nullptr;
  Ref<KtSound> s = list->recycle(&KtSound::staticClass());
  if (!sound.isNull())
    s->loadEmbedded(sound, looped, autoDestroy, onComplete);
  else
    s->loadStream(url, looped, autoDestroy, onComplete);
  s->set_volume(volume_);
  if (autoPlay) s->play();
  s->set_group(group ? group : defaultSoundGroup);
  return s;
}

Ref<vellum::media::Sound> SoundFrontEnd::cache(const std::string& id) {
  if (vellum::Assets::exists(id, "SOUND") || vellum::Assets::exists(id, "MUSIC"))
    return vellum::Assets::getSound(id, true);
  return nullptr;
}

void SoundFrontEnd::cacheAll() {
  for (const auto& id : vellum::Assets::list("SOUND")) cache(id);
}

Ref<KtSound> SoundFrontEnd::play(const Dynamic& sound, double volume_, bool looped,
                                 const Ref<KtSoundGroup>& group, bool autoDestroy,
                                 const vellum::core::Callable<void()>& onComplete) {
  Dynamic source = sound;
  // A string is swapped for its cached sound here, whereas load passes an id on unchanged. If
  // cache finds nothing, a pooled sound is still taken and returned, so a non-null result does not
  // prove the id was found.
  if (sound.isString()) source = cache(sound.as<std::string>());
  Ref<KtSound> s = list->recycle(&KtSound::staticClass());
  s->loadEmbedded(source, looped, autoDestroy, onComplete);
  s->set_volume(volume_);
  s->set_group(group ? group : defaultSoundGroup);
  s->play();
  return s;
}

Ref<KtSound> SoundFrontEnd::stream(const std::string& url, double volume_, bool looped,
                                   const Ref<KtSoundGroup>& group, bool autoDestroy,
                                   const vellum::core::Callable<void()>& onComplete) {
  // The null sound sends load down its url branch, and the true starts playback at once. An empty
  // url gives null.
  return load(nullptr, volume_, looped, group, autoDestroy, true, url, onComplete);
}

void SoundFrontEnd::pause() {
  if (music && music->exists && music->active) music->pause();
  if (!list->members) return;
  for (const auto& s : *list->members)
    if (s && s->exists && s->active) s->pause();
}

void SoundFrontEnd::resume() {
  // Tests exists but not active, so it also reaches sounds that pause passed over.
  if (music && music->exists) music->resume();
  if (!list->members) return;
  for (const auto& s : *list->members)
    if (s && s->exists) s->resume();
}

void SoundFrontEnd::destroy(bool forceDestroy) {
  if (music && (forceDestroy || !music->persist)) {
    music->destroy();
    // Cleared so that the next playMusic makes a new object instead of loading into the destroyed
    // one.
    music = nullptr;
  }
  if (!list->members) return;
  // Destroyed members stay in the pool; index so a destroy that touches the list is safe.
  for (size_t i = 0; i < list->members->size(); ++i) {
    auto s = (*list->members)[i];
    if (s && (forceDestroy || !s->persist)) s->destroy();
  }
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  // volume keeps its value while muted, so unmuting at 0.6 sends 0.6 to the handler again.
  if (volumeHandler) volumeHandler(muted ? 0.0 : volume);
  showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
  // Unmuting comes first; otherwise set_volume would hand the handler 0 instead of the new level.
  muted = false;
  set_volume(volume + amount);
  showSoundTray();
}

double SoundFrontEnd::set_volume(double value) {
  // Raising 0.95 by 0.1 gives 1.05, which is cut to 1.
  value = std::clamp(value, 0.0, 1.0);
  // The handler runs before the member is written, so one that reads volume still sees the old
  // level.
  if (volumeHandler) volumeHandler(muted ? 0.0 : value);
  volume = value;
  return volume;
}

void SoundFrontEnd::loadSavedPrefs() {
  // Without a bound store (tests that make a front end alone) the initial values stand.
  if (!KtG::save || !KtG::save->data) return;
  const auto& data = *KtG::save->data;
  // Each setting is tested on its own, so a store with just one of them leaves the other
  // unchanged.
  Dynamic v = data.get("volume");
  if (!v.isNull()) set_volume(v.as<double>());
  Dynamic m = data.get("mute");
  if (!m.isNull()) muted = m.as<bool>();
}

void SoundFrontEnd::update(double elapsed) {
  // The music object is made outside the pool, so the list's update does not reach it.
  if (music && music->active) music->update(elapsed);
  if (list->active) list->update(elapsed);
  // At most one key action happens per update: mute goes before volume up, and up before down.
  if (anyReleased(muteKeys))
    toggleMuted();
  else if (anyReleased(volumeUpKeys))
    changeVolume(0.1);
  else if (anyReleased(volumeDownKeys))
    changeVolume(-0.1);
}

void SoundFrontEnd::onFocusLost() {
  if (music) music->onFocusLost();
  if (!list->members) return;
  // Unlike pause, this passes the event to every non-null pool entry, whether or not it exists or
  // is active.
  for (const auto& s : *list->members)
    if (s) s->onFocusLost();
}

void SoundFrontEnd::onFocus() {
  if (music) music->onFocus();
  if (!list->members) return;
  for (const auto& s : *list->members)
    if (s) s->onFocus();
}

}  // namespace kite::system::frontEnds
