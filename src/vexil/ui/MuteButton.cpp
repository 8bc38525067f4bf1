/*
 * Keeps one muted flag and makes the button's toggle and icon follow it through reload. A click
 * also carries the flag to the sound manager and the options, while setMutePic changes the picture
 * alone. After destroy, clicks are ignored.
 */
#include "vexil/ui/MuteButton.h"

#include "kite/addons/ui/U.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::Ref;

namespace {

// The icon of that name, drawn for a 1200-pixel-high game, whatever the art style.
Ref<kite::KtSprite> loadIcon(const std::string& name) {
  auto sprite = vellum::core::make<kite::KtSprite>(0, 0);
  const std::string path = kite::addons::ui::U::gfx(name, "_hd", "ui", "buttons");
  // With no key the sprite comes back without this image, but never null.
  if (auto key = kite::addons::ui::U::loadMonoScaledImage(path, UU::pt1200(1)))
    sprite->loadGraphic(*key);
  return sprite;
}

}  // namespace

void MuteButton::init(const std::string& kind, const Ref<kite::addons::ui::KtUIButton>& button) {
  destroyed = false;
  muted = false;
  type = kind;
  _button = button;
  if (type == "music") {
    muted = SoundManager::MUTE_MUSIC;
    icon = loadIcon("music_on");
    icon_mute = loadIcon("music_off");
  } else if (type == "sfx") {
    muted = SoundManager::MUTE_SFX;
    icon = loadIcon("sound_on");
    icon_mute = loadIcon("sound_off");
  }
  // The button gets the unmuted icon first, and reload swaps in the other one if needed. A kind
  // other than the two has no icons, so the button's own picture stays.
  if (_button && icon) _button->addIcon(icon);
  reload();
}

void MuteButton::reload() {
  if (!_button) return;
  _button->set_toggled(muted);
  if (const auto& shown = muted ? icon_mute : icon) _button->changeIcon(shown);
}

// The next click flips the value given here, not the sound manager's, so the caller has to keep
// the two in step.
void MuteButton::setMutePic(bool value) {
  muted = value;
  reload();
}

void MuteButton::onClick() {
  if (destroyed) return;
  muted = !muted;
  // With no options the mute still takes effect, but it is not recorded there.
  auto options = OmniData::OMNI ? OmniData::OMNI->options : nullptr;
  if (type == "music") {
    SoundManager::set_MUTE_MUSIC(muted);
    if (options) options->set("audio.mute.music", muted);
  } else if (type == "sfx") {
    SoundManager::set_MUTE_SFX(muted);
    if (options) options->set("audio.mute.sfx", muted);
  }
  reload();
  Main::saveOptions(true);
}

void MuteButton::destroy() {
  destroyed = true;
  if (icon) {
    icon->destroy();
    icon = nullptr;
  }
  if (icon_mute) {
    icon_mute->destroy();
    icon_mute = nullptr;
  }
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::MuteButton, "com.corvanta.vexil.MuteButton",
                    vellum::core::Object) {
  c.constructor();
}
