// Every kind of engine object destroyed by each callback it offers, in the middle of a running
// game's step: nothing of the engine touches it afterwards (a touch would hit the put-away
// points and end the process with "Null Object Reference").

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "kite/GameFixture.h"
#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/util/KtPath.h"

namespace kite::testing {
namespace {

using kite::group::KtSpriteGroup;
using kite::group::KtTypedGroup;
using kite::math::KtPoint;
using kite::text::KtText;
using kite::util::KtPath;
using vellum::core::make;
using vellum::core::Ref;

// A path to a node a few pixels away: at 1000 px/s it ends within the first step, and its
// completion callback runs `then`.
void endPathSoon(KtObject& obj, std::function<void()> then) {
  auto nodes = std::make_shared<KtPath::Nodes>();
  nodes->push_back(KtPoint::get(obj.x + 3, obj.y + 3));
  auto path = make<KtPath>();
  path->onComplete = KtPath::Callback([then](const Ref<KtPath>&) { then(); });
  obj.set_path(path);
  path->start(nodes, 1000);
}

struct Case {
  const char* name;
  // Makes the object, puts it into the running game and arms its callback to destroy it.
  std::function<Ref<KtBasic>(KtState& state, bool& called)> arm;
};

template <typename T>
Ref<KtBasic> movingOnAPath(KtState& state, bool& called, Ref<T> obj) {
  // Motion that would run after the callback, were the update to go on.
  obj->velocity->set(50, 50);
  obj->acceleration->set(10, 10);
  KtObject* raw = obj.get();
  endPathSoon(*obj, [raw, &called] {
    called = true;
    raw->destroy();
  });
  state.add(obj);
  return obj;
}

// A camera running all three effects, due in the same step, with one callback destroying it.
Ref<KtBasic> cameraDestroyedBy(int which, bool& called) {
  auto camera = make<KtCamera>(0.0, 0.0, 80, 60, 1.0);
  KtCamera* raw = camera.get();
  auto destroyIt = KtCamera::Callback([raw, &called] {
    called = true;
    raw->destroy();
  });
  camera->flash(0xFFFFFFFF, 0.01, which == 0 ? destroyIt : KtCamera::Callback());
  camera->fade(0xFF000000, 0.01, false, which == 1 ? destroyIt : KtCamera::Callback());
  camera->shake(0.05, 0.01, which == 2 ? destroyIt : KtCamera::Callback());
  KtG::cameras->add(camera);
  return camera;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KtBasicDestroyTest : public GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(KtBasicDestroyTest, DestroyedByItsOwnCallbackDuringTheStep) {
  start(&LoggingState::staticClass());
  frame(20);
  bool called = false;
  Ref<KtBasic> victim = GetParam().arm(*game->_state, called);
  for (int i = 0; i < 5; ++i) frame(20);  // each frame: updates, then drawing
  EXPECT_TRUE(called);
  EXPECT_TRUE(victim->get_destroyed());
  EXPECT_FALSE(victim->exists);
}

const Case CASES[] = {
    {"ObjectPathComplete",
     [](KtState& s, bool& c) { return movingOnAPath(s, c, make<KtObject>(10.0, 10.0, 8.0, 8.0)); }},
    {"SpritePathComplete",
     [](KtState& s, bool& c) { return movingOnAPath(s, c, make<KtSprite>(10.0, 10.0)); }},
    {"TextPathComplete",
     [](KtState& s, bool& c) {
       return movingOnAPath(s, c, make<KtText>(10.0, 10.0, 0.0, std::string("hello"), 8));
     }},
    {"GroupByAMembersPathComplete",
     [](KtState& s, bool& c) -> Ref<KtBasic> {
       auto g = make<KtTypedGroup<KtBasic>>();
       auto first = make<KtObject>(10.0, 10.0, 8.0, 8.0);
       auto second = make<KtSprite>(30.0, 30.0);
       second->velocity->set(5, 5);
       g->add(first);
       g->add(second);
       KtBasic* raw = g.get();
       endPathSoon(*first, [raw, &c] {
         c = true;
         raw->destroy();
       });
       s.add(g);
       return g;
     }},
    {"SpriteGroupByAMembersPathComplete",
     [](KtState& s, bool& c) -> Ref<KtBasic> {
       auto g = make<KtSpriteGroup>(10.0, 10.0);
       auto member = make<KtSprite>(0.0, 0.0);
       g->add(member);
       g->add(make<KtSprite>(20.0, 0.0));
       g->velocity->set(5, 5);
       KtBasic* raw = g.get();
       endPathSoon(*member, [raw, &c] {
         c = true;
         raw->destroy();
       });
       s.add(g);
       return g;
     }},
    {"CameraFlashComplete", [](KtState&, bool& c) { return cameraDestroyedBy(0, c); }},
    {"CameraFadeComplete", [](KtState&, bool& c) { return cameraDestroyedBy(1, c); }},
    {"CameraShakeComplete", [](KtState&, bool& c) { return cameraDestroyedBy(2, c); }},
};

INSTANTIATE_TEST_SUITE_P(EveryKindAndCallback, KtBasicDestroyTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kite::testing
