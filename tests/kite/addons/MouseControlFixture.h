#pragma once

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/PointerFixture.h"
#include "kite/addons/display/KtExtendedSprite.h"
#include "kite/addons/plugin/KtMouseControl.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "vellum/events/MouseEvent.h"

namespace kite::testing {

// A running game whose extended sprites are pressed and dragged through the stage's mouse
// events, with or without the mouse-control plugin registered.
class MouseControlFixture : public PointerFixture {
 protected:
  using KtExtendedSprite = kite::addons::display::KtExtendedSprite;
  using KtMouseControl = kite::addons::plugin::KtMouseControl;

  vellum::core::Ref<KtMouseControl> activate() {
    return KtG::plugins->add(vellum::core::make<KtMouseControl>());
  }
  // A white w by h sprite in the state; later sprites update later.
  vellum::core::Ref<KtExtendedSprite> sprite(double x, double y, int32_t w = 20,
                                             int32_t h = 20) {
    auto s = vellum::core::make<KtExtendedSprite>(x, y);
    s->makeGraphic(w, h, 0xFFFFFFFF);
    KtG::get_state()->add(s);
    return s;
  }
  void press() { mouse(vellum::events::MouseEvent::MOUSE_DOWN); }
  void release() { mouse(vellum::events::MouseEvent::MOUSE_UP); }
  // Button down at (x, y), then the step that stacks and the step that assigns.
  void pressAndAssign(double x, double y) {
    moveTo(x, y);
    step();
    press();
    step();
    step();
  }
};

}  // namespace kite::testing
