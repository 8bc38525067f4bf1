/*
 * Checks how an anchor places one object against another, how it is mirrored and copied, and how
 * the rounding modes treat halves and negative numbers. An anchor holds one part per axis, each
 * with an offset, a side of the destination and a flush edge of the thing. Placing combines the
 * three, while flipping negates the offset and swaps both words on the chosen axes.
 */
#include "kite/addons/ui/Anchor.h"

#include <gtest/gtest.h>

#include "kite/KtObject.h"
#include "kite/addons/ui/Rounding.h"

using kite::KtObject;
using kite::addons::ui::Anchor;
using kite::addons::ui::Rounding;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// One row of the placement table. In the second row the right side is 100 + 40 = 140, and flush
// left with offset 5 gives x = 145. Vertically the centres meet at 60, so the top is 60 - 3 = 57,
// and the offset of -3 makes it 54.
struct Placement {
  double xOffset, yOffset;
  const char *xSide, *ySide, *xFlush, *yFlush;
  double x, y;  // where a 10 × 6 thing goes on a 40 × 20 destination at (100, 50)
};

}  // namespace

TEST(AnchorTest, PlacesTheThingAgainstTheDestination) {
  const Placement cases[] = {
      {0, 0, "left", "top", "left", "top", 100, 50},
      {5, -3, "right", "center", "left", "center", 145, 54},
      {0, 0, "center", "center", "center", "center", 115, 57},
      {0, 0, "right", "bottom", "right", "bottom", 130, 64},
      {0, 0, "Left", "middle", "unknown", "", 100, 50},  // unknown words act as left and top
      {1, 2, "", "", "", "", 101, 52},
  };
  for (const auto& c : cases) {
    auto thing = make<KtObject>(0, 0, 10, 6);
    auto destination = make<KtObject>(100, 50, 40, 20);
    make<Anchor>(c.xOffset, c.yOffset, c.xSide, c.ySide, c.xFlush, c.yFlush)
        ->anchorThing(thing, destination);
    EXPECT_EQ(thing->x, c.x) << c.xSide << "/" << c.xFlush;
    EXPECT_EQ(thing->y, c.y) << c.ySide << "/" << c.yFlush;
  }
  auto thing = make<KtObject>(0, 0, 10, 10);
  make<Anchor>(0, 0, "center", "center", "center", "center")
      ->anchorThing(thing, make<KtObject>(0, 0, 100, 50));
  EXPECT_EQ(thing->x, 45);
  EXPECT_EQ(thing->y, 20);
}

TEST(AnchorTest, FlippingAndCloning) {
  auto anchor = make<Anchor>(5, 7, "right", "top", "left", "bottom");
  Ref<Anchor> flipped = anchor->getFlipped(true, false);
  EXPECT_EQ(flipped->x->offset, -5);
  EXPECT_EQ(flipped->x->side, "left");
  EXPECT_EQ(flipped->x->flush, "right");
  EXPECT_EQ(flipped->y->offset, 7);
  EXPECT_EQ(flipped->y->side, "top");
  EXPECT_EQ(anchor->x->offset, 5);
  EXPECT_EQ(anchor->x->side, "right");

  // Flipping into itself reads every value first.
  EXPECT_EQ(anchor->getFlipped(true, true, anchor), anchor);
  EXPECT_EQ(anchor->x->offset, -5);
  EXPECT_EQ(anchor->x->side, "left");
  EXPECT_EQ(anchor->x->flush, "right");
  EXPECT_EQ(anchor->y->offset, -7);
  EXPECT_EQ(anchor->y->side, "bottom");
  EXPECT_EQ(anchor->y->flush, "top");

  // Even with nothing to flip, the call returns a new anchor.
  auto copy = anchor->getFlipped(false, false);
  EXPECT_NE(copy, anchor);
  EXPECT_EQ(copy->y->side, "bottom");

  auto clone = anchor->clone();
  // The parts are copied too, so a change to the clone's x part does not reach the original.
  clone->x->offset = 99;
  EXPECT_EQ(anchor->x->offset, -5);
  EXPECT_NE(clone->x, anchor->x);

  // Words without an opposite come back unchanged, and so does "Left", because the match is
  // case-sensitive.
  EXPECT_EQ(anchor->flipAnchorSide("center"), "center");
  EXPECT_EQ(anchor->flipAnchorSide(""), "");
  EXPECT_EQ(anchor->flipAnchorSide("Left"), "Left");
  anchor->destroy();
  EXPECT_EQ(anchor->x, nullptr);
  EXPECT_EQ(anchor->y, nullptr);
  // A second destroy() must be harmless, with both parts already null.
  anchor->destroy();
}

TEST(RoundingTest, Modes) {
  using kite::addons::ui::applyRounding;
  EXPECT_EQ(applyRounding(Rounding::Round, 2.5), 3);
  // Halves go towards positive infinity, so -2.5 becomes -2, where std::round would give -3.
  EXPECT_EQ(applyRounding(Rounding::Round, -2.5), -2);
  EXPECT_EQ(applyRounding(Rounding::Floor, -0.5), -1);
  EXPECT_EQ(applyRounding(Rounding::Ceil, 1.2), 2);
  EXPECT_EQ(applyRounding(Rounding::None, 1.2), 1.2);
  EXPECT_EQ(vellum::core::Enum<Rounding>::toInt(Rounding::None), 3);
}
