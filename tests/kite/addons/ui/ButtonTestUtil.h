#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/PointerFixture.h"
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
    Params params;
  };
  std::vector<Seen> seen;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic&,
                const Params& params) override {
    if (name != "finish_load") seen.push_back({name, sender.get(), params});  // its layout's
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.name);
    return out;
  }
};

// A running game over the program's library (the stock images) whose current state is a recording UI state, driven by the stage's mouse
// events one 17 ms step at a time.
class ButtonFixture : public kite::testing::PointerFixture {
 protected:
  void SetUp() override {
    PointerFixture::SetUp();
    loom::Assets::initialize();  // the stock images
    ui = vellum::core::make<RecordingUIState>();
    KtG::switchState(ui);
    step();
  }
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
