// The "numeric_stepper" element and the stepper it builds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/U.h"
#include "kite/addons/ui/UITestUtil.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace kite::addons::ui::testing {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

// A layout whose "button" elements are plain buttons named after their "name" attribute.
class ButtonUI : public KtUI {
 public:
  // Handles the "button" tag itself and leaves other tags to the base class. Copying the name onto
  // the button lets the plus and minus test tell which child element the stepper was given.
  Ref<KtSprite> loadThing(const std::string& tag, const XmlElement& element) override {
    if (tag != "button") return KtUI::loadThing(tag, element);
    auto button = make<KtUISpriteButton>();
    button->name = U::xml_str(element, "name");
    return button;
  }
};

class KtUINumericStepperElementTest : public UIFixture {
 protected:
  // Calls the element's own loader directly, past the tag dispatch, which has a test of its own
  // below. An error thrown by the loader passes through to the caller; the case with too many
  // decimals relies on that.
  Ref<KtUINumericStepper> load(const std::string& xml) {
    auto stepper = std::dynamic_pointer_cast<KtUINumericStepper>(
        layout->_loadNumericStepper(XmlElement::parse(xml, "test").firstElement()));
    EXPECT_TRUE(stepper);
    return stepper;
  }
  Ref<KtUI> layout = make<ButtonUI>();
};

TEST_F(KtUINumericStepperElementTest, DefaultsGiveZeroToTenInWholeStepsBesideAnInputField) {
  auto s = load("<numeric_stepper/>");
  EXPECT_EQ(s->min, 0);
  EXPECT_EQ(s->max, 10);
  EXPECT_EQ(s->stepSize, 1);
  EXPECT_EQ(s->value, 0);
  EXPECT_EQ(s->decimals, 0);
  EXPECT_FALSE(s->isPercent);
  EXPECT_EQ(s->stack, KtUINumericStepper::STACK_HORIZONTAL);
  // Without a param child the list is null, not empty.
  EXPECT_FALSE(s->params);
  auto field = std::dynamic_pointer_cast<KtUIInputText>(s->text_field);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->get_width(), 25);
  EXPECT_EQ(s->get_members()->size(), 3u);
}

TEST_F(KtUINumericStepperElementTest, ReadsItsAttributesAndFallsBackOnNonNumbers) {
  struct Case {
    const char* attributes;
    double step, value, min, max;
    int32_t decimals;
  } cases[] = {
      {R"(value="50" max="10")", 1, 10, 0, 10, 0},
      {R"(decimals="two")", 1, 0, 0, 10, 0},
      {R"(decimals="-3" value="2.5" step="0.5")", 0.5, 2.5, 0, 10, 0},
      {R"(step="x" value="many" min="low" max="high")", 1, 0, 0, 10, 0},
      {R"(min="-5" max="5" value="-2" decimals="2")", 1, -2, -5, 5, 2},
  };
  // An out-of-range value is clamped, so 50 with a max of 10 gives 10, and text that is no number
  // leaves the attribute at its default. Negative decimals count as 0, yet the value 2.5 beside
  // them stays 2.5, since decimals shape the text and not the number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto s = load(std::string("<numeric_stepper ") + c.attributes + "/>");
    EXPECT_EQ(s->stepSize, c.step);
    EXPECT_EQ(s->value, c.value);
    EXPECT_EQ(s->min, c.min);
    EXPECT_EQ(s->max, c.max);
    EXPECT_EQ(s->decimals, c.decimals);
  }
  // The flag is accepted in capitals too. The value stays a fraction and is multiplied by 100 for
  // display, so 0.25 shows as 25%.
  auto percent = load(R"(<numeric_stepper percent="TRUE" value="0.25" max="1"/>)");
  EXPECT_EQ(percent->text_field->text, "25%");
  try {
    // Unlike the fallbacks above, a number of decimals over 15 is an error. ADD_FAILURE covers the
    // case where nothing is thrown, which would otherwise pass unnoticed.
    load(R"(<numeric_stepper decimals="400"/>)");
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "KtUI._loadNumericStepper(): decimals 400 out of bounds (at most 15)");
  }
}

// The stack attribute wins whenever it is present: "horizontal" there beats a stacking of
// "vertical". An unknown word such as "diagonal" gives the horizontal arrangement, and stacking
// decides when stack is absent.
TEST_F(KtUINumericStepperElementTest, PicksTheArrangementFromStackThenStacking) {
  struct Case {
    const char* attributes;
    int32_t stack;
  } cases[] = {
      {R"(stack="V")", KtUINumericStepper::STACK_VERTICAL},
      {R"(stack="Vert")", KtUINumericStepper::STACK_VERTICAL},
      {R"(stack="vertical")", KtUINumericStepper::STACK_VERTICAL},
      {R"(stack="diagonal")", KtUINumericStepper::STACK_HORIZONTAL},
      {R"(stack="h")", KtUINumericStepper::STACK_HORIZONTAL},
      {R"(stacking="vertical")", KtUINumericStepper::STACK_VERTICAL},
      {R"(stack="horizontal" stacking="vertical")", KtUINumericStepper::STACK_HORIZONTAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(load(std::string("<numeric_stepper ") + c.attributes + "/>")->stack, c.stack);
  }
}

TEST_F(KtUINumericStepperElementTest, TakesTheFirstPlusAndMinusChildrenAndItsParams) {
  auto s = load(R"(<numeric_stepper>
                     <plus name="first"/><plus name="second"/><minus name="less"/>
                     <param type="int" value="7"/>
                   </numeric_stepper>)");
  auto plus = std::dynamic_pointer_cast<KtUISpriteButton>(s->button_plus);
  ASSERT_TRUE(plus);
  EXPECT_EQ(plus->name, "first");
  EXPECT_EQ(std::dynamic_pointer_cast<KtUISpriteButton>(s->button_minus)->name, "less");
  // The button keeps quiet because the stepper reports the click under its own event name; with
  // both sending, one click would be announced twice.
  EXPECT_FALSE(plus->broadcastToKtUI);
  // The field height is cut to a whole number before the 2 is added, so a height of 17.6 would
  // give a side of 19.
  const int32_t side = static_cast<int32_t>(s->text_field->get_height()) + 2;
  EXPECT_EQ(plus->get_width(), side);
  ASSERT_TRUE(s->params);
  EXPECT_EQ(s->params->size(), 1u);
}

TEST_F(KtUINumericStepperElementTest, TheDispatchKnowsAllThreeSpellings) {
  for (const char* tag : {"numstepper", "num_stepper", "numeric_stepper"}) {
    SCOPED_TRACE(tag);
    // The value of 3 differs from the default 0, so the check also shows that the attributes are
    // read on this path.
    auto element = XmlElement::parse(std::string("<") + tag + " value=\"3\"/>", "test").firstElement();
    auto widget = std::dynamic_pointer_cast<KtUINumericStepper>(layout->_loadThing(tag, element));
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->value, 3);
  }
}

}  // namespace
}  // namespace kite::addons::ui::testing
