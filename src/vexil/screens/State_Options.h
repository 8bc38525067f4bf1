#pragma once

#include <memory>
#include <vector>

#include "kite/addons/ui/KtUIPopup.h"
#include "kite/math/KtPoint.h"
#include "vexil/enums/GameState.h"

namespace com::corvanta::vexil {

class OptionsData;

// The options screen, opened over a game screen as its sub-state. So far a popup over the
// default popup layout keeping its arguments: the screen under it knows it by its class when
// it closes and takes up changed controls.
class State_Options : public kite::addons::ui::KtUIPopup {
  VELLUM_CLASS(State_Options)
 public:
  using OptionsArray = std::vector<vellum::core::Ref<OptionsData>>;

  // The option trees (the game's options first, the folder settings second), the kind of
  // screen it was opened from and where its layout goes.
  void init(std::shared_ptr<OptionsArray> options = nullptr,
            enums::GameState from = enums::GameState::Title,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  std::shared_ptr<OptionsArray> optionsArray;
  enums::GameState from = enums::GameState::Title;
  vellum::core::Ref<kite::math::KtPoint> uiOffset;
};

}  // namespace com::corvanta::vexil
