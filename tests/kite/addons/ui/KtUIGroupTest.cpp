// The UI group's bounds, membership and member placement, and the invisible region widget.
#include "kite/addons/ui/KtUIGroup.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::ui {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Records what calcBounds hands to the size setters.
class RecordingGroup : public KtUIGroup {
 public:
  // One ordered log for both setters, because the order of the width and height writes is itself
  // checked.
  std::vector<std::pair<char, double>> writes;
  // Logs before forwarding, so the group still gets its size and later reads of it are real.
  double set_width(double v) override {
    writes.push_back({'w', v});
    return KtUIGroup::set_width(v);
  }
  double set_height(double v) override {
    writes.push_back({'h', v});
    return KtUIGroup::set_height(v);
  }
};

class KtUIGroupTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(0);
    group = make<RecordingGroup>();
    // Drops anything logged while the group was made, so a test sees just its own writes.
    group->writes.clear();
  }
  // A plain sprite rather than a UI widget, which calcBounds measures differently.
  Ref<KtSprite> plainSprite(double x, double y, int w, int h) {
    auto s = make<KtSprite>(x, y);
    s->makeGraphic(w, h, 0xFFFF0000);
    return s;
  }
  Ref<RecordingGroup> group;
};

// With no members the height is written first, then the width, the reverse of a filled group, and
// the caller's rectangle is left as it was.
TEST_F(KtUIGroupTest, EmptyGroupWritesHeightThenWidthAndLeavesTheRectangle) {
  auto rect = make<kite::math::KtRect>(1, 2, 3, 4);
  group->calcBounds(rect);
  EXPECT_EQ(group->writes, (std::vector<std::pair<char, double>>{{'h', 0}, {'w', 0}}));
  EXPECT_EQ(rect->x, 1);
  EXPECT_EQ(rect->y, 2);
  EXPECT_EQ(rect->width, 3);
  EXPECT_EQ(rect->height, 4);
}

// A plain sprite adds only its corner to the group's size, so a single one spans 10 to 10 and both
// writes are 0. The rectangle still gets the sprite's 50 x 40.
TEST_F(KtUIGroupTest, PlainSpritesCountWithTheirCornerButTheRectangleGetsTheSpans) {
  group->autoBounds = false;
  group->add(plainSprite(10, 20, 50, 40));
  auto rect = make<kite::math::KtRect>();
  group->calcBounds(rect);
  EXPECT_EQ(group->writes, (std::vector<std::pair<char, double>>{{'w', 0}, {'h', 0}}));
  EXPECT_EQ(rect->x, 10);
  EXPECT_EQ(rect->y, 20);
  EXPECT_EQ(rect->width, 50);
  EXPECT_EQ(rect->height, 40);
}

// The union runs from x 10 to 100 + 20 = 120 and from y 5 to 20 + 10 = 30, hence 110 x 25.
TEST_F(KtUIGroupTest, WidgetsCountWithTheirWholeBox) {
  group->add(make<KtUIRegion>(10, 20, 30, 10));
  group->writes.clear();
  group->add(make<KtUIRegion>(100, 5, 20, 20));
  EXPECT_EQ(group->writes, (std::vector<std::pair<char, double>>{{'w', 110}, {'h', 25}}))
      << "add recalculates while autoBounds is on";
  EXPECT_EQ(group->get_width(), 110);
  EXPECT_EQ(group->get_height(), 25);
}

// The flag is read at each add and remove, so sizes can be stale until the next change after it is
// turned back on.
TEST_F(KtUIGroupTest, AutoBoundsOffSkipsTheWalkUntilTheNextChange) {
  group->autoBounds = false;
  auto a = make<KtUIRegion>(0, 0, 5, 5);
  group->add(a);
  group->remove(a);
  EXPECT_TRUE(group->writes.empty());
  group->autoBounds = true;
  EXPECT_TRUE(group->writes.empty()) << "switching it on does not recalculate";
  group->add(make<KtUIRegion>(0, 0, 5, 5));
  EXPECT_FALSE(group->writes.empty());
}

// Code that walks the members must expect null slots, as the next two tests do.
TEST_F(KtUIGroupTest, RemovedWithoutSplicingIsNoLongerHeld) {
  auto a = make<KtUIRegion>(), b = make<KtUIRegion>();
  group->add(a);
  group->add(b);
  EXPECT_TRUE(group->hasThis(a));
  group->remove(a);
  EXPECT_FALSE(group->hasThis(a));
  EXPECT_TRUE(group->hasThis(b));
  EXPECT_EQ(group->group->members->size(), 2u) << "the slot stays, empty";
}

// Only the members are written; the group's own factor stays 1.
TEST_F(KtUIGroupTest, ScrollFactorGoesToFilledSlotsOnly) {
  auto a = make<KtUIRegion>(), b = make<KtUIRegion>();
  group->add(a);
  group->add(b);
  group->remove(a);
  group->setScrollFactor(0, 0.5);
  EXPECT_EQ(b->scrollFactor->x, 0);
  EXPECT_EQ(b->scrollFactor->y, 0.5);
  EXPECT_EQ(a->scrollFactor->x, 1) << "a left the group";
  EXPECT_EQ(group->scrollFactor->x, 1);
  EXPECT_EQ(group->scrollFactor->y, 1);
}

// Flooring goes towards minus infinity, so -2.2 becomes -3. The removed member was first, so the
// walk meets the empty slot before any real one.
TEST_F(KtUIGroupTest, FloorAllFloorsEachMemberAndSkipsEmptySlots) {
  auto gone = make<KtUIRegion>();
  auto a = make<KtUIRegion>(3.7, -2.2);
  auto inner = make<KtUIGroup>(0.5, 0.5);
  auto child = make<KtUIRegion>(0, 0);
  inner->add(child);  // at (0.5, 0.5) now
  group->add(gone);
  group->add(a);
  group->add(inner);
  group->remove(gone);
  group->floorAll();
  EXPECT_EQ(a->x, 3);
  EXPECT_EQ(a->y, -3);
  EXPECT_EQ(inner->x, 0);
  EXPECT_EQ(child->x, 0) << "a nested group carries its members along";
  EXPECT_EQ(child->y, 0);
}

// The constructor raises sizes below 1 to 1 but keeps fractions such as 1.5, while resize takes 0
// as given.
TEST_F(KtUIGroupTest, RegionSizesAreAtLeastOneWhenMadeButNotWhenResized) {
  struct Case {
    double w, h, expectW, expectH;
  };
  for (const Case& c :
       {Case{16, 16, 16, 16}, Case{0, -5, 1, 1}, Case{0.5, 2, 1, 2}, Case{1.5, 3, 1.5, 3}}) {
    auto r = make<KtUIRegion>(0, 0, c.w, c.h);
    EXPECT_EQ(r->width, c.expectW) << c.w;
    EXPECT_EQ(r->height, c.expectH) << c.h;
  }
  auto r = make<KtUIRegion>();
  EXPECT_EQ(r->x, 0);
  EXPECT_EQ(r->width, 16);
  EXPECT_EQ(r->height, 16);
  r->resize(0, 0);
  EXPECT_EQ(r->width, 0);
  EXPECT_EQ(r->height, 0);
  r->resize(300, 200);
  ASSERT_TRUE(r->graphic);
  // Resizing changes the region's numbers alone; the picture remains one transparent pixel, which
  // is why every region can share it.
  auto pixels = r->graphic->bitmap;
  EXPECT_EQ(pixels->width(), 1) << "the image is never scaled";
  EXPECT_EQ(pixels->getPixel32(0, 0), 0u);
  EXPECT_EQ(make<KtUIRegion>(5, 5, 40, 40)->graphic, r->graphic) << "one shared image";
}

}  // namespace
}  // namespace kite::addons::ui
