#pragma once

#include <memory>
#include <vector>

#include "kite/addons/ui/KtUIPopup.h"
#include "kite/math/KtPoint.h"
#include "vexil/enums/GameState.h"

namespace com::corvanta::vexil {

class OptionsData;

// The options screen, opened over a game screen as its sub-state. So far a popup keeping its
// arguments over a stand-in layout ("ui/state_options") that lists the options there are with
// their values and closes with its one button: the screen under it knows it by its class when
// it closes and takes up changed controls. Changing options comes with the screen itself.
class State_Options : public kite::addons::ui::KtUIPopup {
  VELLUM_CLASS(State_Options)
 public:
  using OptionsArray = std::vector<vellum::core::Ref<OptionsData>>;

  // The option trees (the game's options first, the folder settings second), the kind of
  // screen it was opened from and where its layout goes.
  void init(std::shared_ptr<OptionsArray> options = nullptr,
            enums::GameState from = enums::GameState::Title,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  static constexpr const char* LAYOUT_ID = "ui/state_options";

  void create() override;
  // "name: value" a line for every option of the trees, named by its path ("sound.music").
  std::string describe() const;

  std::shared_ptr<OptionsArray> optionsArray;
  enums::GameState from = enums::GameState::Title;
  vellum::core::Ref<kite::math::KtPoint> uiOffset;
};

}  // namespace com::corvanta::vexil
