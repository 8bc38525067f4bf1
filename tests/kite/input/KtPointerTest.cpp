/*
 * Checks how a pointer turns game pixels into screen and world positions through a camera's place,
 * zoom and scroll, and how a world point is turned back into a game pixel. The same stored
 * position then drives hit tests on objects and nested groups. A separate test covers the
 * distance, angle and duration of a swipe, which needs no running game.
 */
#include "kite/input/KtPointer.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/KtObject.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/input/KtSwipe.h"
#include "kite/math/KtPoint.h"

namespace kite::testing {
namespace {

using kite::input::KtPointer;
using kite::input::KtSwipe;
using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

class KtPointerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&LoggingState::staticClass());
    frame(0);
    // Made last, once the game is running; some tests also rely on the camera and scale mode the
    // running game provides through KtG.
    pointer = make<KtPointer>();
  }
  Ref<KtPointer> pointer;
};

TEST_F(KtPointerTest, ScreenAndWorldPositionsUndoTheCameraAndAddItsScroll) {
  EXPECT_EQ(pointer->x, 0);
  EXPECT_EQ(pointer->screenX, 0);
  auto origin = pointer->getWorldPosition();
  EXPECT_DOUBLE_EQ(origin->x, 0);
  origin->put();

  auto camera = make<KtCamera>(0, 0, 640, 480, 1);
  camera->zoom = 2;
  pointer->_globalScreenX = 100;
  auto p = pointer->getScreenPosition(camera);
  EXPECT_DOUBLE_EQ(p->x, 210) << "(100 + 320 * (2 - 1)) / 2";
  camera->zoom = 1;
  camera->x = 40;
  // A point passed in is filled and returned instead of a new one, so its old (9, 9) must not
  // show. With zoom back at 1 and the camera at 40, x is 100 - 40 = 60.
  auto given = KtPoint::get(9, 9);
  EXPECT_EQ(pointer->getScreenPosition(camera, given), given);
  EXPECT_DOUBLE_EQ(given->x, 60) << "no half-size term at the initial zoom";
  camera->scroll->set(100, 50);
  auto w = pointer->getWorldPosition(camera, given);
  EXPECT_DOUBLE_EQ(w->x, 160);
  EXPECT_DOUBLE_EQ(w->y, 50);
  p->put();
  given->put();
}

// The game pixel a thing's world point shows at is what the pointer reads back there: the
// camera's place, its zoom about the view's middle, and the share of the scroll the thing's
// scroll factor follows each count.
TEST_F(KtPointerTest, AWorldPointsGamePixelReadsBackAsThatPoint) {
  struct Case {
    const char* what;
    double zoom, scrollX, scrollY, factor, gameX, gameY;
  };
  // The last two columns are (world - scroll * factor) * zoom - half size * (zoom - 1) + camera
  // place. For half the scroll, x is (200 - 50) * 2 - 320 + 40 = 20 and y is (80 - 25) * 2 - 240 +
  // 30 = -100.
  const Case cases[] = {
      {"camera place only", 1, 0, 0, 1, 240, 110},
      {"zoomed about the middle", 2, 0, 0, 1, 120, -50},
      {"scrolled and zoomed", 2, 100, 50, 1, -80, -150},
      {"half the scroll", 2, 100, 50, 0.5, 20, -100},
      {"no scroll: a bar", 2, 100, 50, 0, 120, -50},
  };
  for (const Case& c : cases) {
    auto camera = make<KtCamera>(40, 30, 640, 480, 1);
    camera->zoom = c.zoom;
    camera->scroll->set(c.scrollX, c.scrollY);
    auto g = KtPointer::getGlobalScreenPositionOf(200, 80, camera, c.factor, c.factor);
    EXPECT_DOUBLE_EQ(g->x, c.gameX) << c.what;
    EXPECT_DOUBLE_EQ(g->y, c.gameY) << c.what;
    // Read back where a thing of that factor stands in the world the pointer reads.
    pointer->_globalScreenX = static_cast<int32_t>(g->x);
    pointer->_globalScreenY = static_cast<int32_t>(g->y);
    auto w = pointer->getWorldPosition(camera);
    // The pointer adds the whole scroll, while the thing follows only its share, so the rest is
    // taken off. For half the scroll, x reads (20 - 40 + 320) / 2 + 100 = 250, and 250 - 100 * 0.5
    // = 200.
    EXPECT_DOUBLE_EQ(w->x - c.scrollX * (1 - c.factor), 200) << c.what;
    EXPECT_DOUBLE_EQ(w->y - c.scrollY * (1 - c.factor), 80) << c.what;
    g->put();
    w->put();
  }
  auto flat = make<KtCamera>(40, 30, 640, 480, 1);
  flat->zoom = 0;
  auto g = KtPointer::getGlobalScreenPositionOf(7, 9, flat);
  EXPECT_DOUBLE_EQ(g->x, 7) << "a camera with no zoom shows the game as it is";
  EXPECT_DOUBLE_EQ(g->y, 9);
  g->put();
}

TEST_F(KtPointerTest, CachedPositionsTruncateTowardZero) {
  // Rounding down would give -1 and -2 here; cutting off the fraction gives 0 and -1.
  KtG::camera->scroll->set(-0.75, -1.5);
  pointer->setGlobalScreenPositionUnsafe(0, 0);
  EXPECT_EQ(pointer->x, 0);
  EXPECT_EQ(pointer->y, -1);
  KtG::camera->scroll->set(0, 0);
  KtG::scaleMode->scale->set(2, 2);
  KtG::scaleMode->pointerOffset->set(3, 0);
  pointer->setGlobalScreenPositionUnsafe(25, 41);
  EXPECT_EQ(pointer->_globalScreenX, 15) << "25 / 2 + 3 = 15.5";
  EXPECT_EQ(pointer->_globalScreenY, 20);
  auto pos = pointer->getPosition();
  EXPECT_DOUBLE_EQ(pos->x, 15);
  pos->put();
  EXPECT_EQ(pointer->toString(), "(x: 15 | y: 20)");
}

TEST_F(KtPointerTest, OverlapsObjectsAndSearchesNestedGroups) {
  auto box = make<KtObject>(10, 10, 20, 20);
  pointer->setGlobalScreenPositionUnsafe(15, 15);
  EXPECT_TRUE(pointer->overlaps(box));
  pointer->setGlobalScreenPositionUnsafe(30, 15);
  EXPECT_FALSE(pointer->overlaps(box)) << "the right edge is outside";

  auto group = make<kite::group::KtTypedGroup<KtBasic>>();
  EXPECT_FALSE(pointer->overlaps(group));
  auto inner = make<kite::group::KtTypedGroup<KtBasic>>();
  auto far = make<KtObject>(500, 500, 5, 5);
  group->add(far);
  group->add(inner);
  auto hit = make<KtObject>(25, 10, 10, 10);
  inner->add(hit);
  // The pointer is still at (30, 15) from the edge check, which lies inside hit, spanning 25 to 35
  // by 10 to 20.
  EXPECT_TRUE(pointer->overlaps(group)) << "the hit lies in a nested group";
  far->exists = false;
  hit->exists = false;
  EXPECT_FALSE(pointer->overlaps(group));
}

TEST(KtSwipeTest, DistanceAngleAndDuration) {
  struct Case {
    double ex, ey, distance, angle;
  };
  // Angles are measured from straight up, with right at 90, down at 180 and left at -90. The -1 in
  // the first case marks an angle that is not checked.
  for (auto c : {Case{3, 4, 5, -1}, Case{10, 0, 10, 90}, Case{0, 10, 10, 180}, Case{0, -10, 10, 0},
                 Case{-10, 0, 10, -90}}) {
    auto swipe = make<KtSwipe>(-1, KtPoint::get(0, 0), KtPoint::get(c.ex, c.ey), 0.0);
    EXPECT_DOUBLE_EQ(swipe->get_distance(), c.distance);
    if (c.angle != -1) {
      EXPECT_DOUBLE_EQ(swipe->get_angle(), c.angle) << c.ex << "," << c.ey;
    }
  }
  auto timed = make<KtSwipe>(3, KtPoint::get(), KtPoint::get(), 1000.0);
  // The end tick is written directly so the result does not depend on the clock: (1750 - 1000) /
  // 1000 = 0.75 seconds.
  timed->_endTimeInTicks = 1750;
  EXPECT_DOUBLE_EQ(timed->get_duration(), 0.75);
}

}  // namespace
}  // namespace kite::testing
