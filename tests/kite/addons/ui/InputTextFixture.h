#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtInputText.h"
#include "kite/addons/ui/UITestUtil.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"

namespace kite::addons::ui::testing {

// A running game whose current state holds the fields under test; keys go to the stage as the
// display list sends them, clicks through the stage's mouse events into the engine mouse.
class InputTextFixture : public UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    holder = makeHolder();
    open(holder);
  }
  virtual vellum::core::Ref<KtState> makeHolder() { return vellum::core::make<KtState>(); }

  // Focused, with a callback that logs its actions.
  template <typename Field = KtInputText>
  vellum::core::Ref<Field> field(const std::string& text = std::string(), double width = 150) {
    auto f = vellum::core::make<Field>(20, 30, width, text);
    f->callback = [this](const std::string& t, const std::string& action) {
      actions.push_back(action + ":" + t);
    };
    holder->add(f);
    f->set_hasFocus(true);
    return f;
  }

  // Public, so that tables of cases can run them.
 public:
  void press(int32_t keyCode, int32_t charCode = 0) { key("keyDown", keyCode, charCode); }
  using UIFixture::text;
  // Each character as the platform sends it on a US layout: its key (letters by their
  // capital's code), then the text the layout typed.
  void type(const std::string& typed) {
    for (char c : typed) {
      const int32_t code = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
      press(code, static_cast<unsigned char>(c));
      text(std::string(1, c));
    }
  }
  // A left click at a game position, seen by the next step.
  void clickAt(double x, double y) {
    stage->setPointerPosition(x, y);
    step();
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(
        vellum::events::MouseEvent::MOUSE_DOWN, true, false));
    step();
    stage->dispatchEvent(vellum::core::make<vellum::events::MouseEvent>(
        vellum::events::MouseEvent::MOUSE_UP, true, false));
    step();
  }

  static constexpr int32_t LEFT = 37, RIGHT = 39, HOME = 36, END = 35, BACKSPACE = 8,
                           DELETE = 46, ENTER = 13;

  vellum::core::Ref<KtState> holder;
  std::vector<std::string> actions;
};

}  // namespace kite::addons::ui::testing
