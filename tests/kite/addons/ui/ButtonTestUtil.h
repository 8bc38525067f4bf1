#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/GameFixture.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/Assets.h"
#include "vellum/core/Dynamic.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {

// A UI state that records every UI event it gets.
class RecordingUIState : public KtUIState {
 public:
  struct Seen {
    std::string name;
    IKtUIWidget* sender;
    vellum::core::Dynamic data;
    Params params;
  };
  std::vector<Seen> seen;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params) override {
    if (name != "finish_load") seen.push_back({name, sender.get(), data, params});  // its layout's
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
};

// A running game over the program's library (the stock images) whose current state is a recording UI state, driven by the stage's mouse
// events one 17 ms step at a time.
// (The pointer fixture's logging state lives in the engine's tests alone.)
class ButtonFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(0);
    loom::Assets::initialize();  // the stock images
    ui = vellum::core::make<RecordingUIState>();
    KtG::switchState(ui);
    step();
  }
  void mouse(const char* type) {
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(type, true, false));
  }
  void moveTo(double x, double y) { stage->setPointerPosition(x, y); }
  void step() { frame(17); }
  // Over, press and release at a point, a step between each.
  void click(double x, double y) {
    moveTo(x, y);
    step();
    mouse(vellum::events::MouseEvent::MOUSE_DOWN);
    step();
    mouse(vellum::events::MouseEvent::MOUSE_UP);
  }

  vellum::core::Ref<RecordingUIState> ui;
};

}  // namespace kite::addons::ui::testing
