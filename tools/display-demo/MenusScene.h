#pragma once

#include <cstdint>
#include <string>

#include "kite/addons/ui/KtUIDropDownMenu.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"

namespace displayDemo {

// The menus scene, a UI state: a tab menu with three content groups and two drop-down menus,
// the lower one near the game's bottom edge so that its list opens upwards. Scripted SDL
// mouse clicks pick a tab, open the upper menu and choose an entry, then open the lower menu
// and leave it open. It prints "input <tab|open|entry>" as it pushes each click and
// "event <name> <data>" for every UI event it gets. Everything lies in the window's left
// PICTURE_WIDTH × PICTURE_HEIGHT.
class MenusState : public kite::addons::ui::KtUIState {
  VELLUM_CLASS(MenusState)
 public:
  static constexpr int32_t PICTURE_WIDTH = 360;
  static constexpr int32_t PICTURE_HEIGHT = 600;

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override;

 private:
  // Pushes this frame's part of the scripted clicks.
  void script(int64_t frame);

  vellum::core::Ref<kite::addons::ui::KtUITabMenu> _tabs;
  vellum::core::Ref<kite::addons::ui::KtUIDropDownMenu> _upper;
  vellum::core::Ref<kite::addons::ui::KtUIDropDownMenu> _lower;
  vellum::core::Ref<kite::addons::ui::KtUIText> _status;
  int64_t _frames = 0;
};

}  // namespace displayDemo
