// The cooldown dial's frame choice and the spell button group's layout, clamps and the
// colour and alpha it passes on or keeps.
#include "vexil/hud/UI_SpellButtonGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vexil/hud/VEXILPieDial.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The source tree's assets (the dial sheet is generated content) at a game height of 600.
class SpellButtonArtTest : public ::testing::Test {
 protected:
  // KtG::height and the "default" library are process-wide, so both are saved before being
  // replaced. Otherwise later tests in the same binary would run with this fixture's height and
  // assets.
  void SetUp() override {
    savedHeight = kite::KtG::height;
    kite::KtG::height = 600;
    savedLibrary = loom::Assets::getLibrary("default");
    auto library = make<loom::AssetLibrary>();
    library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
    loom::Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    kite::KtG::height = savedHeight;
    // savedLibrary is null when nothing was registered under "default" beforehand. In that case
    // the name is unregistered again, so this fixture's library doesn't stay behind.
    if (savedLibrary)
      loom::Assets::registerLibrary("default", savedLibrary);
    else
      loom::Assets::unregisterLibrary("default");
  }
  int32_t savedHeight = 0;
  Ref<loom::AssetLibrary> savedLibrary;
};

TEST_F(SpellButtonArtTest, TheDialPicksTruncFramesTimesAmountLessOneAndDrawsNothingAtZero) {
  auto dial = make<VEXILPieDial>();
  // An assertion rather than an expectation, because each frame number in the table below is
  // worked out from 36 frames.
  ASSERT_EQ(dial->numFrames, 36) << "the generated sheet";
  EXPECT_TRUE(dial->flipX) << "mirrored by default";
  EXPECT_TRUE(dial->antialiasing);
  EXPECT_EQ(dial->color & 0xFFFFFFu, 0x000000u) << "tinted black";
  struct Case {
    double value, stored;
    // The frame is 36 * amount - 1, cut toward zero after the subtraction: 0.5 gives 17, and 0.02
    // gives -0.28, which becomes 0. Rounding down would give -1 there and hide a cooldown that is
    // nearly over. Only a stored amount of 0 reaches -1, the frame that draws nothing.
    int32_t frame;
  };
  for (const Case& c : {Case{1, 1, 35}, Case{0.5, 0.5, 17}, Case{0.02, 0.02, 0},
                        Case{1.5, 1, 35}, Case{0, 0, -1}, Case{-0.3, 0, -1},
                        Case{std::nan(""), 0, -1}}) {
    EXPECT_EQ(dial->set_amount(c.value), c.stored) << c.value;
    EXPECT_EQ(dial->animation->frameIndex, c.frame) << c.value;
  }
  EXPECT_FALSE(make<VEXILPieDial>(0.0, 0.0, 0xFF000000u, false)->flipX);
}

struct Group {
  Ref<kite::KtSprite> icon;
  Ref<kite::addons::ui::KtUIText> text;
  Ref<UI_SpellButtonGroup> group;
};

// A 32 × 32 icon and a 10 × 12 hot-key text in a 40 × 40 boundary.
Group makeGroup() {
  // The group shares these objects instead of copying them, so tests can read positions, colours
  // and alpha through g.icon and g.text after acting on the group.
  Group g;
  g.icon = make<kite::KtSprite>();
  g.icon->makeGraphic(32, 32, 0xFF3060C0u);
  g.text = make<kite::addons::ui::KtUIText>(0.0, 0.0, 10.0, std::string("1"));
  g.text->set_width(10);
  g.text->set_height(12);
  g.group = make<UI_SpellButtonGroup>(g.icon, g.text, make<kite::math::KtRect>(0.0, 0.0, 40.0, 40.0));
  return g;
}

TEST_F(SpellButtonArtTest, AMoveLaysTheMembersOutInsideTheBoundary) {
  Group g = makeGroup();
  // Must hold before index 2 is read on the next line.
  ASSERT_EQ(g.group->get_members()->size(), 3u);
  EXPECT_EQ((*g.group->get_members())[2], g.group->pieDial) << "the dial is drawn last";
  EXPECT_DOUBLE_EQ(g.group->pieDial->scale->x, 40.0 / 85);
  EXPECT_DOUBLE_EQ(g.group->pieDial->alpha, 0.5);
  // Moved twice: each layout starts from the new position, whatever the members' offsets.
  for (double x : {100.0, 37.0}) {
    g.group->set_x(x);
    g.group->set_y(50);
    // The icon is centred across, (40 - 32) / 2 = 4, but sits 2 below the vertical centre, at 6.
    EXPECT_DOUBLE_EQ(g.icon->x, x + 4);
    EXPECT_DOUBLE_EQ(g.icon->y, 50 + 6);
    // The text goes to the bottom right: 40 - 10 - 2 = 28 leaves a gap of 2 at the right edge,
    // while 40 - 12 = 28 puts it flush with the bottom.
    EXPECT_DOUBLE_EQ(g.text->x, x + 28);
    EXPECT_DOUBLE_EQ(g.text->y, 50 + 28);
    EXPECT_DOUBLE_EQ(g.group->pieDial->x, x);
    EXPECT_DOUBLE_EQ(g.group->pieDial->y, 50);
  }
}

TEST_F(SpellButtonArtTest, TheCooldownIsClampedAndShowsTheDialUnlessZero) {
  Group g = makeGroup();
  EXPECT_EQ(g.group->cooldown, 0);
  EXPECT_FALSE(g.group->pieDial->visible);
  struct Case {
    double value, stored;
    bool shown;
  };
  // An endless cooldown over an endless one comes as NaN: ready, not an undefined dial frame.
  const double inf = std::numeric_limits<double>::infinity();
  // The cases share one group, so order matters: 0.5 comes before both NaN and -0.2 so that each
  // has to bring a visible dial back to hidden.
  for (const Case& c : {Case{1.7, 1, true}, Case{0.5, 0.5, true}, Case{inf / inf, 0, false},
                        Case{0.5, 0.5, true}, Case{-0.2, 0, false}}) {
    EXPECT_EQ(g.group->set_cooldown(c.value), c.stored) << c.value;
    EXPECT_EQ(g.group->pieDial->amount, c.stored) << c.value;
    EXPECT_EQ(g.group->pieDial->visible, c.shown) << c.value;
  }
  g.group->set_cooldown(0.5);
  // Hiding the dial by hand exposes the early return: if setting 0.5 again ran the full update,
  // the dial would become visible.
  g.group->pieDial->set_visible(false);
  EXPECT_EQ(g.group->set_cooldown(0.5), 0.5) << "the value kept changes nothing";
  EXPECT_FALSE(g.group->pieDial->visible);
}

TEST_F(SpellButtonArtTest, ColourIsRefusedAndAlphaFadesIconAndTextOnly) {
  Group g = makeGroup();
  // Read before the group's colour is set, so the checks compare with each member's own starting
  // colour.
  const uint32_t iconColour = g.icon->color, textColour = g.text->color,
                 dialColour = g.group->pieDial->color;
  g.group->set_color(0x808080);
  EXPECT_EQ(g.icon->color, iconColour);
  EXPECT_EQ(g.text->color, textColour);
  EXPECT_EQ(g.group->pieDial->color, dialColour);
  g.group->set_alpha(0.3);
  EXPECT_DOUBLE_EQ(g.icon->alpha, 0.3);
  EXPECT_DOUBLE_EQ(g.text->alpha, 0.3);
  // The dial keeps the 0.5 it was built with, neither replaced by 0.3 nor multiplied to 0.15.
  EXPECT_DOUBLE_EQ(g.group->pieDial->alpha, 0.5);
  g.group->setHotKey("22");
  EXPECT_EQ(g.text->text, "22");
}

}  // namespace
}  // namespace com::corvanta::vexil
