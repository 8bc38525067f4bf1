/*
 * Drives a numeric stepper through button clicks, typed text and its setters, and checks the
 * value, the text shown and the events sent. Apart from the bare layouts in the geometry test,
 * steppers come from a fixture helper that adds them to a state which logs events as a name
 * followed by the value. Clicks and typing send a pair of events, while changes from code send
 * none. The log is shared by all steppers of a test, so it is cleared wherever earlier entries
 * would blur a check.
 */
#include "kite/addons/ui/KtUINumericStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MenuTestUtil.h"
#include "kite/addons/ui/InputTextFixture.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/text/KtText.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Strings = std::vector<std::string>;

// A plain text of a known size, so the button sizes follow from it alone.
class FixedText : public kite::text::KtText {
 public:
  double get_width() override { return 30; }
  double get_height() override { return 20; }
};

class KtUINumericStepperTest : public InputTextFixture {
 protected:
  // Gives the base fixture a state that records events. The returned reference owns that state and
  // events merely points to it, so events is valid only while the holder lives.
  Ref<KtState> makeHolder() override {
    auto state = make<MenuEventState>();
    events = state.get();
    return state;
  }
  // The three null arguments leave the stepper to build its own input field and buttons.
  Ref<KtUINumericStepper> stepper(double step, double value, double min, double max,
                                  int32_t decimals = 0, bool percent = false) {
    auto s = make<KtUINumericStepper>(40, 50, step, value, min, max, decimals,
                                      KtUINumericStepper::STACK_HORIZONTAL, nullptr, nullptr,
                                      nullptr, percent);
    holder->add(s);
    return s;
  }
  void click(const Ref<KtUITypedButton>& button) {
    clickAt(button->x + button->get_width() / 2, button->y + button->get_height() / 2);
  }
  // The stepper's own field takes typed text as the user leaves it.
  void typeInto(const Ref<KtUINumericStepper>& s, const std::string& text) {
    // The text has to be set before onChange, because the callback is handed only the word "input"
    // and the new text must be read from the field.
    auto field = std::dynamic_pointer_cast<KtUIInputText>(s->text_field);
    field->set_text(text);
    field->onChange("input");
  }
  MenuEventState* events = nullptr;
};

TEST_F(KtUINumericStepperTest, ShowsTheValueRoundedHalfUpAndAsAPercentage) {
  struct Case {
    double value;
    int32_t decimals;
    bool percent;
    const char* text;
  } cases[] = {
      {0.125, 2, false, "0.13"}, {-0.125, 2, false, "-0.12"}, {1.005, 2, false, "1"},
      {1, 2, false, "1"},        {0.5, 0, true, "50%"},       {0.1234, 1, true, "12.3%"},
  };
  // Halves go up towards positive infinity: 0.125 is 12.5 hundredths and becomes 13, while -12.5
  // becomes -12. The double 1.005 lies just below its decimal form, so it gives 100 hundredths,
  // and trailing zeros are left off, hence "1".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto s = stepper(1, c.value, -5, 5, c.decimals, c.percent);
    EXPECT_EQ(s->text_field->text, c.text);
    EXPECT_DOUBLE_EQ(s->value, c.value) << "only the text is rounded";
    s->destroy();
  }
  auto s = stepper(1, 0, 0, 10);
  // The setter returns the stored number, here raised from -2 to 0.
  EXPECT_EQ(s->set_decimals(-2), 0);
}

TEST_F(KtUINumericStepperTest, ButtonClicksClampAndSendClickThenChange) {
  auto s = stepper(3, 9, 0, 10);
  step();
  click(s->button_plus);
  EXPECT_DOUBLE_EQ(s->value, 10);
  // The first click already cut 9 + 3 = 12 down to 10. A second click at the limit changes
  // nothing, yet it still sends both events.
  click(s->button_plus);
  EXPECT_EQ(events->got, (Strings{"click_numeric_stepper 10", "change_numeric_stepper 10",
                                  "click_numeric_stepper 10", "change_numeric_stepper 10"}));
  EXPECT_EQ(s->text_field->text, "10");
  events->got.clear();
  click(s->button_minus);
  EXPECT_EQ(events->got, (Strings{"click_numeric_stepper 7", "change_numeric_stepper 7"}));
  // The sender is the stepper, not the button. The cast is needed to compare the address of the
  // interface part of the object.
  EXPECT_EQ(events->lastSender.get(), static_cast<IKtUIWidget*>(s.get()));
}

TEST_F(KtUINumericStepperTest, TypedTextSetsTheValueUnlessADecimalIsUnderWay) {
  struct Case {
    const char* typed;
    double value;
    const char* shown;
    Strings got;
  } cases[] = {
      {"1.", 4, "1.", {}},
      {"1.2.", 1.2, "1.2", {"edit_numeric_stepper 1.2", "change_numeric_stepper 1.2"}},
      {"", 0.5, "0.5", {"edit_numeric_stepper 0.5", "change_numeric_stepper 0.5"}},
      {"7abc", 7, "7", {"edit_numeric_stepper 7", "change_numeric_stepper 7"}},
      // No number keeps the value rather than storing NaN.
      {"abc", 4, "4", {"edit_numeric_stepper 4", "change_numeric_stepper 4"}},
      {"-", 4, "4", {"edit_numeric_stepper 4", "change_numeric_stepper 4"}},
  };
  // A single trailing point is left alone so that the user can go on to type "1.5"; the value
  // stays 4 and no event goes out. A second point ends that, and "1.2." is read as 1.2. Empty text
  // ends at the minimum of 0.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto s = stepper(1, 4, 0.5, 10, 2);
    events->got.clear();
    typeInto(s, c.typed);
    EXPECT_DOUBLE_EQ(s->value, c.value);
    EXPECT_EQ(s->text_field->text, c.shown);
    EXPECT_EQ(events->got, c.got);
    s->destroy();
  }
}

TEST_F(KtUINumericStepperTest, NaNFromCodeKeepsTheValueAndMinAboveMaxEndsAtMax) {
  auto s = stepper(1, 3, 0, 10);
  EXPECT_DOUBLE_EQ(s->set_value(std::nan("")), 3);
  EXPECT_EQ(s->text_field->text, "3");
  s->stepSize = std::nan("");
  // 3 plus NaN is NaN, so the value is kept, but the click still sends its two events.
  s->_onPlus();
  EXPECT_DOUBLE_EQ(s->value, 3);
  EXPECT_EQ(events->got, (Strings{"click_numeric_stepper 3", "change_numeric_stepper 3"}));
  events->got.clear();
  // The maximum is applied last: with a minimum of 20 and a maximum of 10, both 3 and -4 end at
  // 10.
  s->set_min(20);
  EXPECT_DOUBLE_EQ(s->value, 10);
  EXPECT_DOUBLE_EQ(s->set_value(-4), 10);
  EXPECT_TRUE(events->got.empty()) << "setting from code sends nothing";
}

TEST_F(KtUINumericStepperTest, ButtonsAreSquaresBesideTheField) {
  auto plain = [&](int32_t stack) {
    auto field = make<FixedText>();
    field->init(0, 0, 30, std::string("0"));
    return make<KtUINumericStepper>(0, 0, 1, 0, 0, 10, 0, stack, field);
  };
  auto vertical = plain(KtUINumericStepper::STACK_VERTICAL);
  // Stacked buttons share the field height plus 2, so each side is (20 + 2) / 2 = 11. Side by
  // side, each button gets the full 22.
  EXPECT_EQ(vertical->button_plus->get_width(), 11);
  EXPECT_EQ(vertical->button_minus->get_height(), 11);
  EXPECT_EQ(vertical->button_plus->x, 30);
  EXPECT_EQ(vertical->button_plus->y, 0) << "level with a plain field";
  // The lower button ends flush with the field: 9 + 11 = 20.
  EXPECT_EQ(vertical->button_minus->y, 20 - 11);
  auto horizontal = plain(KtUINumericStepper::STACK_HORIZONTAL);
  EXPECT_EQ(horizontal->button_plus->get_width(), 22);
  EXPECT_EQ(horizontal->button_plus->get_height(), 22);
  EXPECT_EQ(horizontal->button_minus->x, 30 + 22);
  EXPECT_EQ(horizontal->button_minus->y, 0);

  auto input = stepper(1, 0, 0, 10);
  const auto& field = input->text_field;
  EXPECT_EQ(field->get_width(), 25);
  EXPECT_EQ(input->button_plus->y, field->y - 1) << "one pixel above an input field";
  EXPECT_EQ(input->button_plus->x, field->x + 1 + 25);
  EXPECT_EQ(input->button_plus->get_height(), static_cast<int32_t>(field->get_height()) + 2);
}

TEST_F(KtUINumericStepperTest, WithoutBroadcastClicksAndEditsSendNothing) {
  auto s = stepper(1, 0, 0, 10);
  s->broadcastToKtUI = false;
  step();
  // The click makes the value 1 and the typed text then makes it 5, so both inputs still work;
  // just the events stop.
  click(s->button_plus);
  typeInto(s, "5");
  EXPECT_DOUBLE_EQ(s->value, 5);
  EXPECT_TRUE(events->got.empty());
  EXPECT_FALSE(s->button_plus->broadcastToKtUI);
  EXPECT_FALSE(std::dynamic_pointer_cast<KtUIInputText>(s->text_field)->broadcastToKtUI);
}

}  // namespace
}  // namespace kite::addons::ui::testing
