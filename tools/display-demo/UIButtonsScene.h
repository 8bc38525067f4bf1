#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kite/addons/ui/KtUIState.h"

namespace displayDemo {

// The UI buttons scene: label buttons of several sizes from the stock button image, a toggle
// button, a button styled per state, one with an icon, a sprite button whose label is a group,
// and a disabled button, clicked by scripts/ui_buttons.txt. Every UI event it gets goes to
// `onEvent` as "event <name> <data>".
// What it shows lies in the window's top-left PICTURE_WIDTH × PICTURE_HEIGHT and depends only
// on the input and the number of frames, so a frame can be compared with a picture.
class UIButtonsState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(UIButtonsState)
 public:
  static constexpr int32_t PICTURE_WIDTH = 320;
  static constexpr int32_t PICTURE_HEIGHT = 200;
  static inline std::function<void(const std::string&)> onEvent;

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override;
};

}  // namespace displayDemo
