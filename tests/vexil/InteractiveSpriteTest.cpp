/*
 * Steps InteractiveSprite bombs by hand and checks the fuse, the countdown text, the shake and the
 * trigger callback. arm() builds a sprite from parsed feature data, with a callback that counts
 * into the test's own variable. From there update() runs the clock, the clock sets the intensity,
 * and the intensity picks the shake level and the tint. The shake test also replaces the engine's
 * global random generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/math/KtRandom.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/InteractiveSprite.h"
#include "vexil/data/InteractiveData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

Ref<InteractiveData> bombData(const char* type = "bomb") {
  return InteractiveData::fromXML(
      vellum::xml::XmlElement::parse(std::string("<feature name=\"bomb\" type=\"") + type +
                                         "\"><bomb base_dmg=\"3\"/></feature>",
                                     "test/index.xml")
          .firstElement());
}

struct Bomb {
  Ref<InteractiveSprite> sprite;
  int32_t triggers = 0;
};

// The callback keeps the raw pointer, so the counter must outlive the sprite. The 32-pixel graphic
// supplies the width that the text is centred on.
Ref<InteractiveSprite> arm(double time, int32_t* triggers, const char* type = "bomb") {
  InteractiveSpriteParams p;
  p.data = bombData(type);
  p.time = time;
  p.triggerCallback = [triggers](const Ref<InteractiveSprite>&) { ++*triggers; };
  auto s = make<InteractiveSprite>(p);
  s->makeGraphic(32, 32, 0xFF303030);
  return s;
}

TEST(InteractiveSprite, ABombCountsDownThroughItsBandsAndTriggersOnce) {
  kite::KtG::height = 600;
  int32_t triggers = 0;
  auto s = arm(3, &triggers);
  ASSERT_TRUE(s->text);
  EXPECT_EQ(s->text->text, "3");
  EXPECT_NE(s->data, nullptr);
  struct Seen {
    double left;
    std::string text;
    bool visible;
    double intensity;
  };
  std::vector<Seen> seen;
  // Steps of 1/8 s keep the clock exact.
  for (int32_t i = 0; i < 40 && !triggers; ++i) {
    s->update(0.125);
    seen.push_back({s->time, s->text->text, s->text->visible, s->bombIntensity});
  }
  EXPECT_EQ(triggers, 1);
  // A fuse of 3 s takes 3 / 0.125 = 24 steps. The loop's bound of 40 steps, or 5 s, ends the test
  // even if the bomb never fires.
  ASSERT_EQ(seen.size(), 24u) << "it triggers in the first step that leaves 0 or less";
  for (const Seen& q : seen) {
    SCOPED_TRACE(q.left);
    // The text is the time left rounded to the nearest second, halves up: 2.5 shows 3 and 2.375
    // shows 2. Below 0.5 it holds 0 and is hidden.
    const char* shown = q.left >= 2.5 ? "3" : q.left >= 1.5 ? "2" : q.left >= 0.5 ? "1" : "0";
    EXPECT_EQ(q.text, shown);
    EXPECT_EQ(q.visible, q.left >= 0.5);
    EXPECT_DOUBLE_EQ(q.intensity, 1 - q.left / 3);
  }
  EXPECT_DOUBLE_EQ(arm(3, &triggers)->shake, 0);
  auto probe = arm(3, &triggers);
  struct Band {
    double v, shake;
    int32_t red, green;
  };
  // The rows land in shake levels 0 to 4. The tint is compared from 0.6 up: 0.7 adds 127 red, 0.9
  // adds 255 red and 127 green and blue.
  for (const Band& b : {Band{0.19, 0, 0, 0}, Band{0.2, 1, 0, 0}, Band{0.4, 2, 0, 0},
                        Band{0.7, 3, 127, 0}, Band{0.9, 4, 255, 127}}) {
    probe->set_bombIntensity(b.v);
    SCOPED_TRACE(b.v);
    EXPECT_DOUBLE_EQ(probe->shake, b.shake);
    if (b.v >= 0.6) {
      EXPECT_EQ(probe->colorTransform.redOffset, b.red);
      EXPECT_EQ(probe->colorTransform.greenOffset, b.green);
      EXPECT_EQ(probe->colorTransform.blueOffset, b.green);
    }
  }
  // The probe still holds level 4 from the last row, so an ignored 1.2 must leave 4.
  probe->set_bombIntensity(1.2);
  EXPECT_DOUBLE_EQ(probe->shake, 4) << "1 or more changes nothing";

  s->trigger();
  s->update(0.1);
  EXPECT_EQ(triggers, 1) << "one trigger for a default sprite";
}

TEST(InteractiveSprite, ShortFusesShowZeroAndOnlyBombsCountDown) {
  int32_t triggers = 0;
  auto s = arm(0.4, &triggers);
  EXPECT_EQ(s->text->text, "0");
  // 0.4 and 0.3 both round to 0. The text is hidden on a change of the rounded value, so it stays
  // visible here, unlike in the long countdown.
  s->update(0.1);
  EXPECT_EQ(s->text->text, "0");
  EXPECT_TRUE(s->text->visible) << "the rounded time never changed";
  auto never = arm(0, &triggers);
  never->update(1);
  EXPECT_EQ(triggers, 0) << "armed with 0, it never triggers";
  auto crate = arm(3, &triggers, "Bomb");
  EXPECT_FALSE(crate->text) << "a capitalised type is no bomb";
  crate->update(5);
  EXPECT_EQ(triggers, 0);
}

TEST(InteractiveSprite, TheShakeDrawsXThenYFromTheEngineGenerator) {
  kite::KtG::height = 600;
  int32_t triggers = 0;
  auto s = arm(3, &triggers);
  s->set_x(100);
  s->set_y(50);
  s->set_bombIntensity(0.9);  // level 4: -2 .. 2
  // The generator is swapped in right before the step, so the step makes the first draws from this
  // seed. The replay repeats them, and its declarators are evaluated left to right: dx is the
  // first draw, dy the second.
  kite::KtG::random = make<kite::math::KtRandom>(1234);
  s->updateSpecial(0);
  auto replay = make<kite::math::KtRandom>(1234);
  const int32_t dx = replay->int_(-2, 2), dy = replay->int_(-2, 2);
  EXPECT_DOUBLE_EQ(s->x, 100 + dx);
  EXPECT_DOUBLE_EQ(s->y, 50 + dy);
  EXPECT_DOUBLE_EQ(s->trueX, 100);
  // The text follows the sprite, centred on it.
  EXPECT_DOUBLE_EQ(s->text->x, std::trunc((32 - s->text->get_width()) * 0.5 + s->x));
  s->updateSpecial(0);
  EXPECT_DOUBLE_EQ(s->trueX, 100) << "last step's shake is taken off first";
}

TEST(InteractiveSprite, ACallbackThatDestroysTheBombEndsItsStep) {
  InteractiveSpriteParams p;
  p.data = bombData();
  p.time = 0.05;
  p.triggerCallback = [](const Ref<InteractiveSprite>& s) { s->destroy(); };
  auto s = make<InteractiveSprite>(p);
  // The 0.05 s fuse runs out inside the 0.1 s step while the sprite has a shake level set. Once
  // the callback has destroyed it, the rest of the step must cope with the cleared text and data.
  s->set_bombIntensity(0.9);
  s->update(0.1);
  EXPECT_TRUE(s->get_destroyed());
  EXPECT_FALSE(s->text);
  EXPECT_FALSE(s->data);
  EXPECT_FALSE(s->triggerCallback);
}

}  // namespace
}  // namespace com::corvanta::vexil
