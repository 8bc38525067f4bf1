#pragma once

#include <vector>

#include "vellum/core/Object.h"

namespace kite::system {

class KtSound;

// Sounds that share a volume. The group holds its sounds; a sound knows its group.
class KtSoundGroup : public vellum::core::Object {
  VELLUM_CLASS(KtSoundGroup)
 public:
  void init(double volume = 1);

  double volume = 1;
  std::vector<vellum::core::Ref<KtSound>> sounds;

  // Moves the sound here from its former group; false when it is already a member.
  bool add(const vellum::core::Ref<KtSound>& sound);
  bool remove(const KtSound* sound);
};

}  // namespace kite::system
