#include "kite/system/KtSoundGroup.h"

#include <algorithm>

#include "kite/system/KtSound.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

void KtSoundGroup::init(double volume) {
  sounds.clear();
  set_volume(volume);
}

// The list changes before the sound's group does: set_group calls back into add and remove,
// and those nested calls must find the list in its new state.
bool KtSoundGroup::add(const vellum::core::Ref<KtSound>& sound) {
  if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
  sounds.push_back(sound);
  sound->set_group(self<KtSoundGroup>());
  return true;
}

bool KtSoundGroup::remove(const vellum::core::Ref<KtSound>& sound) {
  auto it = std::find(sounds.begin(), sounds.end(), sound);
  if (!sound || it == sounds.end()) return false;
  vellum::core::Ref<KtSound> keep = sound;  // the list may have held the last reference
  sounds.erase(it);
  keep->set_group(nullptr);
  return true;
}

double KtSoundGroup::set_volume(double volume) {
  _volume = volume;
  // A copy: a member's volume rule cannot change the list, but a subclass's might. A member
  // destroyed and not reset has no transform, and its rule passes over it.
  auto members = sounds;
  for (const auto& s : members) s->updateTransform();
  return volume;
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtSoundGroup, "kite.system.KtSoundGroup", vellum::core::Object) {
  using kite::system::KtSoundGroup;
  c.property("volume", &KtSoundGroup::_volume, &KtSoundGroup::set_volume).constructor();
}
