/*
 * Passes volume and mute changes on to the sound manager as soon as the option is set, so they are
 * heard while the page is open.
 */
#include "vexil/ui/Popup_Options_SubMenu_Audio.h"

#include <algorithm>
#include <cmath>

#include "vellum/core/Reflect.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using vellum::core::Dynamic;

void Popup_Options_SubMenu_Audio::init(const std::string& name,
                                       std::shared_ptr<OptionsArray> options,
                                       const vellum::core::Ref<kite::math::KtPoint>& offset) {
  Popup_Options_SubMenu::init(name, std::move(options), offset);
}

double Popup_Options_SubMenu_Audio::audibleVolume(const Dynamic& value) {
  const double v = value.asFloat();
  // Tested separately because clamp would return NaN unchanged.
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0, 1.0);
}

void Popup_Options_SubMenu_Audio::setOption(const std::string& key, const Dynamic& value) {
  // The trees receive the value as given and only the sound manager gets the limited one: 1.4 is
  // passed to the base as 1.4 but plays at 1. A cancel restores old values through this method, so
  // the sound returns to them too.
  Popup_Options_SubMenu::setOption(key, value);
  if (key == "audio.volume.sfx")
    SoundManager::set_VOLUME_SFX(audibleVolume(value));
  else if (key == "audio.volume.music")
    SoundManager::set_VOLUME_MUSIC(audibleVolume(value));
  else if (key == "audio.mute.sfx")
    SoundManager::set_MUTE_SFX(value.asBool());
  else if (key == "audio.mute.music")
    SoundManager::set_MUTE_MUSIC(value.asBool());
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Options_SubMenu_Audio,
                    "com.corvanta.vexil.Popup_Options_SubMenu_Audio",
                    com::corvanta::vexil::Popup_Options_SubMenu) {
  c.constructor();
}
