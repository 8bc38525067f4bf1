#pragma once

#include <vector>

#include "vellum/core/Object.h"

namespace kite::system {

class KtSound;

// Sounds under one shared volume. A sound is listed here exactly when its `group` names this
// group; the group holds its sounds, a sound holds its group weakly. The volume is not
// clamped: 2 doubles the channel volume of every member.
class KtSoundGroup : public vellum::core::Object {
  VELLUM_CLASS(KtSoundGroup)
 public:
  void init(double volume = 1);

  std::vector<vellum::core::Ref<KtSound>> sounds;

  // Lists the sound here (moving it from its former group); false when already listed.
  virtual bool add(const vellum::core::Ref<KtSound>& sound);
  // False when the sound is not listed.
  virtual bool remove(const vellum::core::Ref<KtSound>& sound);
  double get_volume() const { return _volume; }
  // Stores the value and has every member apply its volume rule again; returns the value.
  virtual double set_volume(double volume);

 private:
  double _volume = 1;
};

}  // namespace kite::system
