/*
 * Checks how a KtObject is built, moved, placed on screen, hurt, reset and destroyed. The fixture
 * stores the camera and game size held in KtG, puts its own in their place and restores them after
 * each test, because an object falls back on that shared state when it is given no camera. Most
 * tests build an object, set its fields directly, make a call and compare the result. InitSpy
 * overrides virtual setters to log the calls made during construction, and the pool test compares
 * free counts taken just before and just after destroy.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/util/KtPath.h"
#include "vellum/core/Reflect.h"

using kite::KtCamera;
using kite::KtG;
using kite::KtObject;
using kite::math::KtPoint;
using kite::math::KtRect;
using kite::util::KtAxes;
using kite::util::KtPath;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// An 800 × 600 game with one main camera; the hub's values come back afterwards.
class KtObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCamera = KtG::camera;
    savedW = KtG::width;
    savedH = KtG::height;
    KtG::width = 800;
    KtG::height = 600;
    // The game size is set before the camera is made; IsOnScreenIsStrict counts on this camera's
    // view being 800 wide.
    camera = make<KtCamera>();
    KtG::camera = camera;
  }
  void TearDown() override {
    KtG::camera = savedCamera;
    KtG::width = savedW;
    KtG::height = savedH;
  }

  Ref<KtCamera> camera, savedCamera;
  int32_t savedW = 0, savedH = 0;
};

// Records the order of the virtual calls made during construction.
class InitSpy : public KtObject {
 public:
  double set_x(double v) override {
    log += "x";
    sawVelocity = velocity != nullptr;
    return KtObject::set_x(v);
  }
  double set_y(double v) override {
    log += "y";
    return KtObject::set_y(v);
  }
  double set_width(double v) override {
    log += "w";
    return KtObject::set_width(v);
  }
  double set_height(double v) override {
    log += "h";
    return KtObject::set_height(v);
  }
  void initVars() override {
    log += "i";
    KtObject::initVars();
  }
  std::string log;
  // Starts true, so a false afterwards proves that set_x ran while velocity was still null.
  bool sawVelocity = true;
};

}  // namespace

TEST_F(KtObjectTest, NewObjectHasTheInitialValues) {
  auto o = make<KtObject>(5, 7);
  EXPECT_EQ(o->last->x, 5);
  EXPECT_EQ(o->last->y, 7);
  EXPECT_EQ(o->scrollFactor->x, 1);
  EXPECT_EQ(o->scrollFactor->y, 1);
  EXPECT_EQ(o->maxVelocity->x, 10000);
  EXPECT_EQ(o->maxVelocity->y, 10000);
  EXPECT_EQ(o->maxAngular, 10000);
  EXPECT_EQ(o->mass, 1);
  EXPECT_EQ(o->health, 1);
  EXPECT_EQ(o->allowCollisions, 0x1111);
  EXPECT_TRUE(o->get_solid());
  EXPECT_EQ(o->kiteType, 1);
  EXPECT_EQ(o->pixelPerfectPosition, KtObject::defaultPixelPerfectPosition);
  EXPECT_FALSE(o->pixelPerfectRender.has_value());
  EXPECT_EQ(o->ID, -1);
  EXPECT_TRUE(o->collisonXDrag);
}

// A C++ base constructor cannot reach a derived override, so the log also shows that make runs the
// setters once the InitSpy itself is complete.
TEST_F(KtObjectTest, ConstructionRunsTheSettersBeforeInitVars) {
  auto o = make<InitSpy>();
  EXPECT_EQ(o->log, "xywhi");
  EXPECT_FALSE(o->sawVelocity);  // the motion points do not exist yet
  EXPECT_NE(o->velocity, nullptr);
}

TEST_F(KtObjectTest, MotionTable) {
  struct Case {
    const char* name;
    double v, a, drag, max, e;
    double expectV, expectDx;
  };
  // The distance uses the mean of the old and new velocity. From rest, 100 * 0.1 gives velocity
  // 10, mean 5, distance 0.5. Drag takes 50 * 0.1 = 5 off, so 10 becomes 5 (mean 7.5, distance
  // 0.75), while 3 stops at 0 instead of turning negative. A maximum of 0 means no limit.
  const Case cases[] = {
      {"from rest, accelerating", 0, 100, 0, 10000, 0.1, 10, 0.5},
      {"drag slows", 10, 0, 50, 10000, 0.1, 5, 0.75},
      {"drag stops", 3, 0, 50, 10000, 0.1, 0, 0.15},
      {"limit", 0, 1e6, 0, 10000, 0.1, 10000, 500},
      {"no limit", 0, 1e6, 0, 0, 0.1, 100000, 5000},
      {"acceleration disables drag", 0, 100, 1e6, 10000, 0.1, 10, 0.5},
  };
  for (const auto& c : cases) {
    auto o = make<KtObject>(100, 50);
    o->velocity->set(c.v, c.v);
    o->acceleration->set(c.a, c.a);
    o->drag->set(c.drag, c.drag);
    o->maxVelocity->set(c.max, c.max);
    o->update(c.e);
    EXPECT_NEAR(o->velocity->x, c.expectV, 1e-9) << c.name;
    EXPECT_NEAR(o->x - 100, c.expectDx, 1e-9) << c.name;
    EXPECT_NEAR(o->velocity->y, c.expectV, 1e-9) << c.name;
    EXPECT_NEAR(o->y - 50, c.expectDx, 1e-9) << c.name;
    EXPECT_EQ(o->last->x, 100) << c.name;
  }
}

// The angle follows the same mean rule: 100 * 0.1 = 10, mean 5, and 5 * 0.1 = 0.5.
TEST_F(KtObjectTest, AngularMotion) {
  auto o = make<KtObject>();
  o->angularAcceleration = 100;
  o->update(0.1);
  EXPECT_NEAR(o->angularVelocity, 10, 1e-12);
  EXPECT_NEAR(o->angle, 0.5, 1e-12);
}

TEST_F(KtObjectTest, UpdateWithoutMovesStillRecordsLastAndTouching) {
  auto o = make<KtObject>(1, 2);
  o->velocity->set(100, 100);
  // With moves off, velocity 100 must leave x at 10, yet last and the touching flags still have to
  // roll over for the next step.
  o->set_moves(false);
  o->set_x(10);
  o->touching = KtObject::LEFT;
  o->update(0.1);
  EXPECT_EQ(o->last->x, 10);
  EXPECT_EQ(o->x, 10);
  EXPECT_EQ(o->velocity->x, 100);
  EXPECT_EQ(o->wasTouching, KtObject::LEFT);
  EXPECT_EQ(o->touching, KtObject::NONE);
}

TEST_F(KtObjectTest, UpdateAdvancesAnActivePath) {
  // Counts the steps instead of moving anything, so the test sees just whether update reached the
  // path.
  struct CountingPath : KtPath {
    void update(double) override { ++steps; }
    int steps = 0;
  };
  auto o = make<KtObject>();
  auto path = make<CountingPath>();
  o->set_path(path);
  o->update(0.1);
  EXPECT_EQ(path->steps, 0);
  path->active = true;
  o->update(0.1);
  EXPECT_EQ(path->steps, 1);
}

// 10.7 becomes 10 and loses 0.5 * 1 of scroll, giving 9.5; a scroll factor of 0 then takes the
// camera out of the sum. A point passed in is filled and returned, not replaced.
TEST_F(KtObjectTest, ScreenPosition) {
  auto o = make<KtObject>(10.7, 4);
  o->pixelPerfectPosition = true;
  camera->scroll->set(0.5, 1);
  auto p = o->getScreenPosition();
  EXPECT_EQ(p->x, 9.5);  // rounded first, then the scroll share
  EXPECT_EQ(p->y, 3);
  o->scrollFactor->set(0, 0);
  auto given = KtPoint::get();
  EXPECT_EQ(o->getScreenPosition(given), given);
  EXPECT_EQ(given->x, 10);
  EXPECT_EQ(given->y, 4);
}

// At x = -16 the right edge is exactly 0, and at x = 800 the left edge is exactly on the view's
// border; touching alone does not count.
TEST_F(KtObjectTest, IsOnScreenIsStrict) {
  auto o = make<KtObject>(0, 10, 16, 16);
  o->pixelPerfectPosition = false;
  o->set_x(-16);
  EXPECT_FALSE(o->isOnScreen());
  o->set_x(-15.9);
  EXPECT_TRUE(o->isOnScreen());
  o->set_x(800);
  EXPECT_FALSE(o->isOnScreen());
  o->set_x(799.9);
  EXPECT_TRUE(o->isOnScreen(camera));
}

TEST_F(KtObjectTest, BoundingBoxFloorsWithWholePixelRendering) {
  auto o = make<KtObject>(1.5, 2.5, 10.6, 4.2);
  o->pixelPerfectPosition = false;
  o->set_pixelPerfectRender(true);
  auto box = o->getBoundingBox();
  EXPECT_EQ(box->x, 1);
  EXPECT_EQ(box->width, 10);
  EXPECT_EQ(box->height, 4);
  EXPECT_EQ(o->getBoundingBox(), box);  // the same scratch rectangle every time

  o->set_pixelPerfectRender(false);
  camera->pixelPerfectRender = true;  // the object's own choice wins
  EXPECT_EQ(o->getBoundingBox()->width, 10.6);
  auto unset = make<KtObject>(0, 0, 3.5, 1);
  EXPECT_EQ(unset->isPixelPerfectRender(), true);  // unset: the camera decides
}

// The midpoint is the position plus half the size: 2 + 10 / 2 = 7 and 4 + 20 / 2 = 14.
TEST_F(KtObjectTest, PositionHelpers) {
  auto o = make<KtObject>(2, 4, 10, 20);
  auto mid = o->getMidpoint();
  EXPECT_EQ(mid->x, 7);
  EXPECT_EQ(mid->y, 14);
  auto pos = o->getPosition();
  EXPECT_EQ(pos->x, 2);
  EXPECT_EQ(pos->y, 4);
  auto hit = o->getHitbox();
  EXPECT_EQ(hit->width, 10);
  EXPECT_EQ(hit->height, 20);
  o->setSize(3, 5);
  o->setPosition(1, 1);
  EXPECT_EQ(o->width, 3);
  EXPECT_EQ(o->y, 1);
}

// Centring gives (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275, and the axis that was not asked
// for keeps its value.
TEST_F(KtObjectTest, ScreenCenter) {
  auto o = make<KtObject>(1, 2, 100, 50);
  o->screenCenter(KtAxes::X);
  EXPECT_EQ(o->x, 350);
  EXPECT_EQ(o->y, 2);
  o->screenCenter(KtAxes::Y);
  EXPECT_EQ(o->y, 275);
  o->set_x(0);
  EXPECT_EQ(&o->screenCenter(), o.get());
  EXPECT_EQ(o->x, 350);
}

// Damage is subtracted, so -5 heals 3 to 8; reaching exactly 0 is already enough to kill.
TEST_F(KtObjectTest, Hurt) {
  auto o = make<KtObject>();
  o->health = 3;
  o->hurt(-5);
  EXPECT_EQ(o->health, 8);
  o->hurt(8);
  EXPECT_FALSE(o->alive);
  EXPECT_FALSE(o->exists);
}

// Reset clears velocity and both touching fields and revives the object, but acceleration, angular
// velocity and health carry over; a caller who wants those renewed must set them.
TEST_F(KtObjectTest, ResetKeepsMotionSettingsAndClearsTouching) {
  auto o = make<KtObject>();
  o->acceleration->set(1, 2);
  o->angularVelocity = 3;
  o->health = 7;
  o->velocity->set(9, 9);
  o->touching = o->wasTouching = KtObject::ANY;
  o->kill();
  o->reset(20, 30);
  EXPECT_EQ(o->x, 20);
  EXPECT_EQ(o->last->y, 30);
  EXPECT_EQ(o->velocity->x, 0);
  EXPECT_EQ(o->acceleration->y, 2);
  EXPECT_EQ(o->angularVelocity, 3);
  EXPECT_EQ(o->health, 7);
  EXPECT_EQ(o->touching, KtObject::NONE);
  EXPECT_EQ(o->wasTouching, KtObject::NONE);
  EXPECT_TRUE(o->alive && o->exists);
}

TEST_F(KtObjectTest, Solid) {
  auto o = make<KtObject>();
  o->set_solid(false);
  EXPECT_EQ(o->allowCollisions, 0);
  // 0x0002 shares no bit with the starting mask 0x1111, so the object is not solid although its
  // mask is not zero.
  o->set_allowCollisions(0x0002);
  EXPECT_FALSE(o->get_solid());
  vellum::core::Reflect::setProperty(*o, "solid", true);
  EXPECT_EQ(o->allowCollisions, KtObject::ANY);
}

TEST_F(KtObjectTest, Paths) {
  auto first = make<KtObject>(), second = make<KtObject>();
  auto path = make<KtPath>();
  first->set_path(path);
  EXPECT_EQ(path->object.lock(), first);
  // Clearing the back link by hand makes a second write visible: if set_path did not stop at an
  // equal path, the link would return.
  path->object.reset();
  first->set_path(path);  // the same path: nothing changes
  EXPECT_EQ(path->object.lock(), nullptr);

  // Taking over a path moves its back link to the new object, while the former holder still points
  // at the path.
  second->set_path(path);
  EXPECT_EQ(path->object.lock(), second);
  EXPECT_EQ(first->path, path);

  auto other = make<KtPath>();
  second->set_path(other);
  EXPECT_EQ(path->object.lock(), nullptr);
  EXPECT_EQ(other->object.lock(), second);

  second->destroy();
  EXPECT_EQ(second->path, other);  // not owned: destroy leaves it
  EXPECT_EQ(other->object.lock(), second);
}

TEST_F(KtObjectTest, DestroyGivesThePointsBackOnce) {
  auto o = make<KtObject>();
  // Held here so the point can still be examined once the object has dropped it.
  auto velocity = o->velocity;
  int before = KtPoint::_pool().get_length();
  int rectsBefore = KtRect::_pool().get_length();
  o->destroy();
  EXPECT_EQ(KtPoint::_pool().get_length(), before + 7);
  EXPECT_EQ(KtRect::_pool().get_length(), rectsBefore + 1);
  EXPECT_TRUE(velocity->_inPool);
  EXPECT_EQ(o->velocity, nullptr);
  o->destroy();  // twice is harmless
  EXPECT_EQ(KtPoint::_pool().get_length(), before + 7);
  // Use after destroy fails with the system's error, not undefined behaviour.
  EXPECT_THROW(o->update(0.1), vellum::core::NullReferenceError);
}

// Numbers are rounded to three decimals, 1.23456 to 1.235, and whole ones print without a
// fraction.
TEST_F(KtObjectTest, ToString) {
  auto o = make<KtObject>(1.23456, 2, 3, 4);
  EXPECT_EQ(o->toString(),
            "(x: 1.235 | y: 2 | w: 3 | h: 4 | visible: true | velocity: (x: 0 | y: 0))");
}

TEST_F(KtObjectTest, PropertiesByName) {
  auto o = make<InitSpy>();
  // Construction has already logged its own setter calls. After clearing, setProperty must go
  // through set_x while setField writes y without its setter.
  o->log.clear();
  vellum::core::Reflect::setProperty(*o, "x", 4.0);
  vellum::core::Reflect::setField(*o, "y", 5.0);
  EXPECT_EQ(o->log, "x");
  EXPECT_EQ(o->y, 5);
  EXPECT_EQ(vellum::core::Reflect::getField(*o, "health").asFloat(), 1);
  auto made = vellum::core::Reflect::createInstance("kite.KtObject");
  ASSERT_NE(vellum::core::cast<KtObject>(made), nullptr);
  EXPECT_NE(vellum::core::cast<KtObject>(made)->velocity, nullptr);
}
