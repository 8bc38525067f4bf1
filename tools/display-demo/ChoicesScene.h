#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUIState.h"

namespace displayDemo {

// The choices scene: two check boxes, a radio group of fixed size that pages its radios, a list
// of buttons with its arrows, and two gradient buttons. Every UI event it gets goes to
// `onEvent` as "event <name> <data>". What it shows lies in the window's top-left
// PICTURE_WIDTH × PICTURE_HEIGHT and depends only on the input and the number of frames.
class ChoicesState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(ChoicesState)
 public:
  static constexpr int32_t PICTURE_WIDTH = 320;
  static constexpr int32_t PICTURE_HEIGHT = 220;
  static inline std::function<void(const std::string&)> onEvent;

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override;
};

// The scene's SDL mouse clicks at fixed frames: the first check box, two radios, the list's
// next arrow; each click reported to `onEvent` as "input <check|radio|page>" when it is pushed.
void choicesInput(int64_t frame);

}  // namespace displayDemo
