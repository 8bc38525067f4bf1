// Enabling and disabling a label button: input, and the button and label dimmed and back.
#include <gtest/gtest.h>

#include <string>

#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using vellum::core::make;

using UUButtonsTest = kite::addons::ui::testing::ButtonFixture;

// Covers both directions of the switch on a single button, so the last row also shows that a
// button enabled once can be dimmed and silenced again.
TEST_F(UUButtonsTest, ADisabledButtonIsHalfBrightAndUnresponsiveUntilEnabled) {
  int clicks = 0;
  auto b = make<KtUIButton>(100.0, 100.0, std::string("Go"),
                            vellum::core::Callable<void()>([&clicks] { ++clicks; }));
  ui->add(b);
  struct Case {
    bool enabled;
    double multiplier;
    int clicks;
  };
  // The rows run in order and the click count carries over: 0 after the disabled press, 1 after
  // the enabled one, still 1 after the last. Moving a row changes the totals expected of the
  // others.
  for (const Case& c : {Case{false, 0.5, 0}, Case{true, 1, 1}, Case{false, 0.5, 1}}) {
    SCOPED_TRACE(c.enabled);
    UU::setButtonEnabled(b, c.enabled);
    EXPECT_EQ(b->active, c.enabled);
    EXPECT_TRUE(b->visible);
    // Exact comparison works because 0.5 and 1 have exact binary forms; a multiplier such as 0.3
    // could need a tolerance.
    for (double m : {b->colorTransform.redMultiplier, b->colorTransform.greenMultiplier,
                     b->colorTransform.blueMultiplier, b->label->colorTransform.redMultiplier,
                     b->label->colorTransform.greenMultiplier,
                     b->label->colorTransform.blueMultiplier})
      EXPECT_EQ(m, c.multiplier);
    EXPECT_EQ(b->colorTransform.alphaMultiplier, 1);
    EXPECT_EQ(b->label->color & 0xFFFFFFu, KtUIButton::LABEL_COLOR) << "the label keeps its colour";
    click(110, 110);
    moveTo(0, 0);
    step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
