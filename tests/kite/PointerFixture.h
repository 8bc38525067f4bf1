#pragma once

#include "kite/GameFixture.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/events/TouchEvent.h"

namespace kite::testing {

// A running game with an empty state, driven by the stage's mouse and touch events as the
// display list sends them, one 17 ms step at a time.
class PointerFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
  }
  void mouse(const char* type) {
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(type, true, false));
  }
  void touch(const char* type, double x, double y) {
    auto e = vellum::core::make<vellum::events::TouchEvent>(type, true, false, 0);
    e->stageX = x;
    e->stageY = y;
    stage->dispatchEvent(*e);
  }
  void moveTo(double x, double y) { stage->setPointerPosition(x, y); }
  void step() { frame(17); }
};

}  // namespace kite::testing
