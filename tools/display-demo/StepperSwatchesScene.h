#pragma once

// The stepper and swatch scene of the display demo, also drawn by the UI layer's tests: the
// steppers of "assets/xml/ui/demo/stepper_swatches.xml" and a swatch selecter of five colour
// schemes on a dark screen, clicked by scripts/stepper_swatches.txt. Every UI event the screen
// gets goes to `LayoutSceneState::onEvent` as "event <name> <data>".

#include <functional>
#include <memory>
#include <string>

#include "LayoutScene.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"
#include "kite/addons/ui/SwatchData.h"
#include "vellum/core/Reflect.h"

namespace displayDemo {

class StepperSwatchesState : public LayoutSceneState {
  VELLUM_CLASS(StepperSwatchesState)
 public:
  StepperSwatchesState() : LayoutSceneState(LAYOUT) {}
  static constexpr const char* LAYOUT = "ui/demo/stepper_swatches";

  // The layout asks the screen for the widgets it does not build itself: here the palette.
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params) override {
    if (name != "ui_get:swatch_selecter")
      return kite::addons::ui::KtUIState::getRequest(name, sender, data, params);
    using kite::addons::ui::SwatchData;
    auto scheme = [](const char* n, SwatchData::Colors colors) {
      return vellum::core::make<SwatchData>(n, std::make_shared<SwatchData::Colors>(colors));
    };
    kite::addons::ui::KtUIColorSwatchSelecter::SwatchList palette = {
        scheme("ember", {0xFFFFD070u, 0xFFE07020u, 0xFFA03010u, 0xFF501008u}),
        scheme("moss", {0xFFC8E890u, 0xFF70A040u, 0xFF406828u, 0xFF203414u}),
        scheme("tide", {0xFFA0E0F0u, 0xFF4090C0u, 0xFF285880u, 0xFF142C40u}),
        scheme("dusk", {0xFFE0B0F0u, 0xFF9058B0u, 0xFF583070u, 0xFF2C1838u}),
        scheme("ash", {0xFFF0F0E8u, 0xFFA8A8A0u, 0xFF686860u, 0xFF303030u}),
    };
    auto selecter = vellum::core::make<kite::addons::ui::KtUIColorSwatchSelecter>(
        0, 0, nullptr, std::nullopt, palette, std::nullopt, 2, 2, 3);
    return vellum::core::Dynamic(vellum::core::Ref<vellum::core::Object>(selecter));
  }
};

}  // namespace displayDemo

// One source file of a program defines STEPPER_SWATCHES_SCENE_DEFINE before including this
// header: it registers the state's class.
#ifdef STEPPER_SWATCHES_SCENE_DEFINE
VELLUM_DEFINE_CLASS(displayDemo::StepperSwatchesState, "displayDemo.StepperSwatchesState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}
#endif
