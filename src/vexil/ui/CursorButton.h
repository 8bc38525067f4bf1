#pragma once

#include <optional>
#include <string>

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/ui/KtButton.h"

namespace com::corvanta::vexil {

// A plain button the keyboard and gamepad cursor can stop at: the hand's press reaches it
// through the pointer, so its click is the same for both.
class CursorButton : public kite::ui::KtButton,
                     public kite::addons::ui::IKtUIWidget,
                     public kite::addons::ui::ICursorPointable {
 public:
  std::optional<std::string> name;
  bool broadcastToKtUI = false;

  ~CursorButton() override;

  KT_UI_WIDGET_ACCESSORS(kite::ui::KtButton)
};

}  // namespace com::corvanta::vexil
