#include "kite/system/KtSoundGroup.h"

#include <algorithm>

#include "kite/system/KtSound.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

void KtSoundGroup::init(double volume_) {
  volume = volume_;
}

bool KtSoundGroup::add(const vellum::core::Ref<KtSound>& sound) {
  if (!sound || std::find(sounds.begin(), sounds.end(), sound) != sounds.end()) return false;
  if (auto former = sound->group.lock()) former->remove(sound.get());
  sounds.push_back(sound);
  sound->group = self<KtSoundGroup>();
  return true;
}

bool KtSoundGroup::remove(const KtSound* sound) {
  for (auto it = sounds.begin(); it != sounds.end(); ++it) {
    if (it->get() == sound) {
      auto keep = *it;
      sounds.erase(it);
      if (keep->group.lock().get() == this) keep->group.reset();
      return true;
    }
  }
  return false;
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtSoundGroup, "kite.system.KtSoundGroup", vellum::core::Object) {
  c.field("volume", &kite::system::KtSoundGroup::volume).constructor();
}
