#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// Turns a layout button into the switch of the music's or the effects' mute: it shows the
// state with the button's toggle and one of two icons, and a click flips the sound manager's
// mute, records it in the options and writes them.
class MuteButton : public vellum::core::Object {
  VELLUM_CLASS(MuteButton)
 public:
  // "music" or "sfx"; it starts in the sound manager's state.
  void init(const std::string& type = "music",
            const vellum::core::Ref<kite::addons::ui::KtUIButton>& button = nullptr);

  bool muted = false;
  std::string type;
  vellum::core::Ref<kite::KtSprite> icon;
  vellum::core::Ref<kite::KtSprite> icon_mute;
  bool destroyed = false;
  // The layout's button; the layout owns it.
  vellum::core::Ref<kite::addons::ui::KtUIButton> _button;

  virtual void destroy();
  virtual void reload();
  virtual void setMutePic(bool value);
  virtual void onClick();
};

}  // namespace com::corvanta::vexil
