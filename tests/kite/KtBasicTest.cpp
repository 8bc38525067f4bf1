/*
 * Checks the life-cycle flags and the camera lookup of KtBasic without a running game. The fixture
 * gives each test a fresh, empty default camera list, because that list is static and a camera
 * left in it would change the fallback results of later tests. A spy subclass logs setter calls
 * and then forwards them, so a test can check the order of the calls as well as the state they
 * lead to.
 */
#include <gtest/gtest.h>

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "vellum/core/Reflect.h"

using kite::KtBasic;
using kite::KtCamera;
using kite::KtCameraList;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Swaps in a default camera list for one test and puts the old one back.
class KtBasicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = KtCamera::defaultCameras;
    KtCamera::defaultCameras = std::make_shared<KtCameraList>();
  }
  void TearDown() override { KtCamera::defaultCameras = saved; }

  Ref<KtCameraList> saved;
};

// Records the setter calls, so tests can see that flag changes go through them.
class FlagSpy : public KtBasic {
 public:
  bool set_alive(bool v) override {
    calls += std::string("alive=") + (v ? "1" : "0") + ";";
    return KtBasic::set_alive(v);
  }
  bool set_exists(bool v) override {
    calls += std::string("exists=") + (v ? "1" : "0") + ";";
    return KtBasic::set_exists(v);
  }
  std::string calls;
};

}  // namespace

TEST_F(KtBasicTest, NewObjectHasTheInitialValues) {
  auto b = make<KtBasic>();
  EXPECT_EQ(b->ID, -1);
  EXPECT_TRUE(b->active && b->visible && b->alive && b->exists);
  EXPECT_EQ(b->kiteType, 0);
  EXPECT_EQ(b->toString(), "(active: true | visible: true | alive: true | exists: true)");
}

TEST_F(KtBasicTest, KillAndReviveGoThroughTheSettersInOrder) {
  auto b = make<FlagSpy>();
  b->set_active(false);
  b->kill();
  EXPECT_EQ(b->calls, "alive=0;exists=0;");
  EXPECT_EQ(b->toString(), "(active: false | visible: true | alive: false | exists: false)");
  b->calls.clear();
  b->revive();
  EXPECT_EQ(b->calls, "alive=1;exists=1;");
  EXPECT_FALSE(b->active);  // revive leaves active alone
  EXPECT_EQ(b->toString(), "(active: false | visible: true | alive: true | exists: true)");
}

TEST_F(KtBasicTest, DestroyClearsExistsAndTheOwnCameras) {
  auto b = make<FlagSpy>();
  auto cam = make<KtCamera>();
  b->set_camera(cam);
  b->destroy();
  // Only exists goes through a setter here. The alive flag keeps its value, which is where destroy
  // differs from kill.
  EXPECT_EQ(b->calls, "exists=0;");
  EXPECT_TRUE(b->alive);
  EXPECT_FALSE(b->exists);
  // The own list is dropped, so the lookup falls back to the very list object the fixture
  // installed.
  EXPECT_EQ(b->get_cameras(), KtCamera::defaultCameras);
  b->destroy();  // twice is harmless
  EXPECT_FALSE(b->exists);
}

TEST_F(KtBasicTest, CameraFallsBackToTheDefaultList) {
  auto b = make<KtBasic>();
  EXPECT_EQ(b->get_camera(), nullptr);  // no own list, empty default list

  auto first = make<KtCamera>();
  KtCamera::defaultCameras->push_back(first);
  EXPECT_EQ(b->get_camera(), first);

  // An own empty list: cameras is that list, camera still the first default one.
  auto own = std::make_shared<KtCameraList>();
  b->set_cameras(own);
  EXPECT_EQ(b->get_cameras(), own);
  EXPECT_EQ(b->get_camera(), first);

  b->set_cameras(nullptr);
  EXPECT_EQ(b->get_cameras(), KtCamera::defaultCameras);
}

TEST_F(KtBasicTest, SetCameraGrowsOrReplacesTheFirstEntry) {
  auto a = make<KtCamera>(), c1 = make<KtCamera>(), c2 = make<KtCamera>(), c3 = make<KtCamera>();

  auto b = make<KtBasic>();
  b->set_cameras(std::make_shared<KtCameraList>());
  b->set_camera(a);
  ASSERT_EQ(b->get_cameras()->size(), 1u);
  EXPECT_EQ(b->get_camera(), a);

  auto three = std::make_shared<KtCameraList>(KtCameraList{c1, c2, c3});
  b->set_cameras(three);
  // The list already has entries, so only index 0 is replaced, and in place: {c1, c2, c3} becomes
  // {a, c2, c3} in the caller's own list.
  b->set_camera(a);
  EXPECT_EQ(*three, (KtCameraList{a, c2, c3}));

  auto fresh = make<KtBasic>();
  fresh->set_camera(c1);  // no list yet: a new one of just that camera
  EXPECT_EQ(*fresh->get_cameras(), KtCameraList{c1});
  // Had the camera gone into the default list instead, every object without a list of its own
  // would have got it too.
  EXPECT_NE(fresh->get_cameras(), KtCamera::defaultCameras);
}

TEST_F(KtBasicTest, CameraListIsSharedNotCopied) {
  auto b = make<KtBasic>();
  auto list = std::make_shared<KtCameraList>();
  b->set_cameras(list);
  auto cam = make<KtCamera>();
  // The camera is added after the list was handed over. With a copy, the object's list would still
  // be empty and the lookup would end at the empty default list with null.
  list->push_back(cam);
  EXPECT_EQ(b->get_camera(), cam);
}

TEST_F(KtBasicTest, FlagsWrittenByNameGoThroughTheSetters) {
  auto b = make<FlagSpy>();
  vellum::core::Reflect::setProperty(*b, "exists", false);
  EXPECT_EQ(b->calls, "exists=0;");
  vellum::core::Reflect::setField(*b, "alive", false);
  EXPECT_EQ(b->calls, "exists=0;");  // the field form stores directly
  EXPECT_FALSE(b->alive);
  EXPECT_EQ(vellum::core::Reflect::getField(*b, "ID").asInt(), -1);
  EXPECT_TRUE(vellum::core::Reflect::is<KtBasic>(make<KtCamera>().get()));
}
