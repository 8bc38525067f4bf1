// The hero's walk on the world map: the path search over small graphs and a long ring, the
// hops frame by frame, choosing a node, the pad's direction step and its scores, scrolling by
// keys and clamping, clicks and drags, the map's action set, and the tutorial hooks; each input
// path also through the engine's own keyboard, mouse and pad classes over the sample game.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GoldenImage.h"
#include "ScriptedPad.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputDigitalGamepad.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/HandState.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using Path = State_Overworld::Path;

// Nodes by letter, linked both ways, on a bare screen (no engine needed for the search).
class Graph {
 public:
  Graph() {
    screen = make<State_Overworld>();
    screen->_map = make<WorldMap>();
    screen->_map->pearls = std::make_shared<WorldMap::Pearls>();
  }
  Ref<MapPearl> node(int32_t id, double x = 0, double y = 0) {
    auto p = make<MapPearl>();
    p->id = id;
    p->mapCoords = make<kite::math::KtPoint>(x, y);
    p->isVisible = true;
    (*screen->_map->pearls)[id] = p;
    return p;
  }
  Ref<MapPearl> at(int32_t id) { return screen->_map->pearls->at(id); }
  void link(int32_t a, int32_t b) { at(a)->addAdjacentPearl(at(b)); }
  std::vector<int32_t> ids(const Path& path) {
    std::vector<int32_t> out;
    for (const auto& p : path) out.push_back(p->id);
    return out;
  }
  std::vector<int32_t> path(int32_t from, int32_t to) {
    return ids(screen->getPath(at(from), at(to)));
  }
  Ref<State_Overworld> screen;
};

TEST(State_OverworldPath, FewestLinksFirstInTheOrderOfTheLinks) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> links;
    int32_t from, to;
    std::vector<int32_t> path;
  };
  // Ids: A=1, B=2, C=3, D=4, E=5.
  const Case cases[] = {
      {"A-B", {{1, 2}}, 1, 2, {2}},
      {"A-B-C", {{1, 2}, {2, 3}}, 1, 3, {2, 3}},
      {"the square takes B, listed before C", {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, 1, 4, {2, 4}},
      {"the square the other way takes C", {{1, 3}, {1, 2}, {2, 4}, {3, 4}}, 1, 4, {3, 4}},
      {"a short cut wins over the long way", {{1, 2}, {2, 3}, {3, 4}, {1, 5}, {5, 4}}, 1, 4,
       {5, 4}},
      {"unreachable", {{1, 2}, {3, 4}}, 1, 4, {}},
      {"to itself", {{1, 2}}, 1, 1, {}},
  };
  for (const Case& c : cases) {
    Graph g;
    for (int32_t id = 1; id <= 5; ++id) g.node(id);
    for (const auto& [a, b] : c.links) g.link(a, b);
    EXPECT_EQ(g.path(c.from, c.to), c.path) << c.what;
  }
}

TEST(State_OverworldPath, ALinkToAMissingIdIsSkipped) {
  Graph g;
  g.node(1);
  g.node(2);
  g.at(1)->adjPearls = {99, 2};
  g.at(2)->adjPearls = {1};
  EXPECT_EQ(g.path(1, 2), (std::vector<int32_t>{2}));
  g.at(1)->adjPearls = {99};
  EXPECT_EQ(g.path(1, 2), (std::vector<int32_t>{}));
}

TEST(State_OverworldPath, ALongRingIsSearchedWithinTheLimitWhichStopsTheSearch) {
  Graph g;
  constexpr int32_t N = 20000;
  for (int32_t id = 0; id < N; ++id) g.node(id);
  for (int32_t id = 0; id < N; ++id) g.link(id, (id + 1) % N);
  EXPECT_EQ(g.path(0, 1), (std::vector<int32_t>{1}));
  EXPECT_EQ(g.path(0, N - 1), (std::vector<int32_t>{N - 1}));
  // 3000 links one way: well under the limit of iterations.
  const auto far = g.path(0, 3000);
  ASSERT_EQ(far.size(), 3000u);
  EXPECT_EQ(far.front(), 1);
  EXPECT_EQ(far.back(), 3000);
  EXPECT_FALSE(g.screen->_pathLimitTraced);
  // The opposite node needs about 20 000 iterations: the limit gives no route.
  EXPECT_TRUE(g.path(0, N / 2).empty());
  EXPECT_TRUE(g.screen->_pathLimitTraced);
  EXPECT_TRUE(g.path(0, N / 2 + 1).empty()) << "again, without a second trace line";
}

TEST(State_OverworldScroll, ClampingTestsTheUpperBoundFirst) {
  struct Case {
    double mapW, mapH, x, y, outX, outY;
    // The terrain's offset in the scrolling layer; the bounds are where it is drawn.
    double offX = 0, offY = 0;
  };
  const Case cases[] = {
      {500, 1000, 0, 0, -300, 0},      // narrower than the screen: the far edges meet
      {500, 1000, -100, 500, -300, 400},
      {500, 1000, -400, -5, 0, 0},     // below −300 the lower bound applies once
      {500, 1000, 100, 200, -300, 200},
      {2000, 1500, 1500, 1000, 1200, 900},
      {2000, 1500, -1, -1, 0, 0},
      {2000, 1500, 1200, 900, 1200, 900},
      // At the view's own offset: an 800-px map on an 800-px screen shows all of it.
      {800, 1500, 0, 0, -4, 0, -4, -3},
      {2000, 1500, -10, -10, -4, -3, -4, -3},
      {2000, 1500, 1500, 1000, 1196, 897, -4, -3},
  };
  for (const Case& c : cases) {
    auto s = make<State_Overworld>();
    s->_map = make<WorldMap>();
    s->_map->map_width = c.mapW;
    s->_map->map_height = c.mapH;
    s->_map->mapOffX = c.offX;
    s->_map->mapOffY = c.offY;
    s->scrollPoint = make<kite::KtObject>(0, 0, 800, 600);
    s->scrollPointRaw = make<kite::math::KtPoint>(c.x, c.y);
    s->checkScrollPoint();
    EXPECT_EQ(s->scrollPointRaw->x, c.outX) << c.mapW << " " << c.x;
    EXPECT_EQ(s->scrollPointRaw->y, c.outY) << c.mapH << " " << c.y;
  }
  // The 0 the lower bound gave becomes −300 on the next clamping.
  auto s = make<State_Overworld>();
  s->_map = make<WorldMap>();
  s->_map->map_width = 500;
  s->_map->map_height = 600;
  s->_map->mapOffX = s->_map->mapOffY = 0;
  s->scrollPoint = make<kite::KtObject>(0, 0, 800, 600);
  s->scrollPointRaw = make<kite::math::KtPoint>(-400, 0);
  s->checkScrollPoint();
  EXPECT_EQ(s->scrollPointRaw->x, 0);
  s->checkScrollPoint();
  EXPECT_EQ(s->scrollPointRaw->x, -300);
}

// The map screen noting the directions asked for, the arrivals and the presses it hears.
class WalkEar : public testing::RecordingOverworld {
 public:
  std::vector<std::pair<double, double>> asked;
  std::vector<int32_t> arrivals;
  bool recordOnly = false;
  void tryMoveMapMarker(double dx, double dy) override {
    asked.emplace_back(dx, dy);
    if (!recordOnly) State_Overworld::tryMoveMapMarker(dx, dy);
  }
  void finishMoveSprite() override {
    if (curr_pearl) arrivals.push_back(curr_pearl->id);
    State_Overworld::finishMoveSprite();
  }
};

class State_OverworldWalkTest : public testing::MapPreviewFixture {
 protected:
  Ref<WalkEar> fresh() {
    auto next = make<WalkEar>();
    KtG::switchState(next);
    EXPECT_GE(stepUntilSettledOn(next), 0);
    // The camera's settling and the scroll set-up.
    for (int i = 0; i < 20; ++i) step();
    return next;
  }
  Ref<MapPearl> sample(const Ref<State_Overworld>& s, const std::string& levelId) {
    for (const auto& [id, p] : *s->_map->pearls)
      if (p->level_id == levelId) return p;
    return nullptr;
  }
  // A node of the screen's own at map position (x, y), placed as the view places its nodes.
  Ref<MapPearl> node(const Ref<State_Overworld>& s, int32_t id, double x, double y) {
    auto p = make<MapPearl>();
    p->id = id;
    p->level_id = "node_" + std::to_string(id);
    p->type = "battle";
    p->mapCoords = make<kite::math::KtPoint>(x, y);
    p->isVisible = true;
    p->x = x * s->drawScale + s->group_scroll->x;
    p->y = y * s->drawScale + s->group_scroll->y;
    (*s->_map->pearls)[id] = p;
    return p;
  }
  // The screen's table replaced by nodes of its own, the hero on the first.
  void own(const Ref<State_Overworld>& s, const std::vector<Ref<MapPearl>>& nodes) {
    s->_map->pearls->clear();
    for (const auto& p : nodes) (*s->_map->pearls)[p->id] = p;
    s->curr_pearl = nodes.front();
    story().currPos = nodes.front()->id;
    s->charSprite->setPosition(nodes.front()->x, nodes.front()->y);
  }
  // Steps until the hero stands; the number of steps, or -1.
  int walk(const Ref<State_Overworld>& s, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (s->moveCounter < 0) return i;
    }
    return -1;
  }
  // The game pixel where the main camera shows a node's middle.
  std::pair<double, double> onScreen(const Ref<MapPearl>& p) {
    const auto& cam = KtG::camera;
    return {p->x + p->width / 2 - cam->scroll->x, p->y + p->height / 2 - cam->scroll->y};
  }
  void mouse(const char* type, double x, double y) {
    stage->setPointerPosition(x, y);
    if (type) stage->dispatchEvent(make<vellum::events::MouseEvent>(type, true, false, x, y));
    step();
  }
  static Ref<TutorialBucket> bucket(const std::string& trigger,
                                    std::vector<std::pair<std::string, std::string>> values = {},
                                    std::vector<std::pair<std::string, std::string>> dont = {}) {
    TutorialBucket::Pairs v, d;
    for (auto& [a, b] : values) v.push_back(make<StructStringStringPair>(a, b));
    for (auto& [a, b] : dont) d.push_back(make<StructStringStringPair>(a, b));
    return make<TutorialBucket>(trigger, v, TutorialBucket::Pages{}, d);
  }
};

TEST_F(State_OverworldWalkTest, HopsLastAQuarterSecondOfEngineTimeAndLandTruncated) {
  auto s = fresh();
  const double ds = s->drawScale;
  struct Case {
    const char* what;
    double dx;        // the hop in screen pixels
    double timeMult;  // the game's speed, which the walk ignores
    int minSteps, maxSteps;
  };
  const Case cases[] = {
      {"a long hop: the counter ends it", 300.3, 1, 15, 16},
      {"at four times the game speed the same", 300.3, 4, 15, 16},
      // 2.2 × 7 × drawScale covers 7 × drawScale less after 9 of its 15 steps.
      {"a short hop ends within 7 × drawScale of the target", 7 * ds * 2.2, 1, 9, 10},
  };
  for (const Case& c : cases) {
    auto a = node(s, 10, 100, 100);
    auto b = node(s, 11, 100 + c.dx / ds, 100);
    a->addAdjacentPearl(b);
    own(s, {a, b});
    GameClock::timeMult = c.timeMult;
    s->clickPearl(b);
    ASSERT_GE(s->moveCounter, 0) << c.what;
    EXPECT_FALSE(s->btn_battle->visible) << "hidden while walking";
    const int steps = walk(s);
    GameClock::timeMult = 1;
    EXPECT_GE(steps, c.minSteps) << c.what;
    EXPECT_LE(steps, c.maxSteps) << c.what;
    EXPECT_EQ(s->charSprite->x, std::trunc(b->mapCoords->x * ds + s->group_scroll->x)) << c.what;
    EXPECT_EQ(s->charSprite->y, std::trunc(100 * ds + s->group_scroll->y)) << c.what;
    EXPECT_EQ(s->charSpriteSpeed->x, 0);
    EXPECT_EQ(story().currPos, 11);
    EXPECT_EQ(s->curr_pearl, b);
    EXPECT_TRUE(s->btn_battle->visible) << "shown on arrival";
  }
}

TEST_F(State_OverworldWalkTest, AChainWalksThroughRecordingEveryNode) {
  auto s = fresh();
  auto a = node(s, 10, 100, 100), b = node(s, 11, 180, 100), c = node(s, 12, 180, 180);
  a->addAdjacentPearl(b);
  b->addAdjacentPearl(c);
  own(s, {a, b, c});
  s->arrivals.clear();
  s->clickPearl(c);
  EXPECT_EQ(b->litState, 0);
  EXPECT_EQ(c->litState, 1) << "the goal lit";
  ASSERT_EQ(s->movePath.size(), 2u);
  int stepsToB = 0;
  while (story().currPos != 11 && stepsToB < 100) {
    step();
    ++stepsToB;
  }
  EXPECT_GE(stepsToB, 13);
  EXPECT_LE(stepsToB, 16);
  EXPECT_GE(s->moveCounter, 0) << "the next hop starts at once";
  EXPECT_FALSE(s->btn_battle->visible) << "the buttons stay hidden on the way";
  EXPECT_EQ(s->arrivals, (std::vector<int32_t>{11})) << "touch-hide at B";
  ASSERT_GT(walk(s), 0);
  EXPECT_EQ(story().currPos, 12);
  EXPECT_EQ(s->arrivals, (std::vector<int32_t>{11, 12}));
  EXPECT_TRUE(s->btn_battle->visible);
}

TEST_F(State_OverworldWalkTest, ChoosingAnUnreachableNodeLightsItAndStartsNothing) {
  auto s = fresh();
  auto a = node(s, 10, 100, 100), b = node(s, 11, 200, 100), far = node(s, 12, 300, 100);
  a->addAdjacentPearl(b);
  own(s, {a, b, far});
  a->setHighlighted(2);
  s->clickPearl(far);
  EXPECT_EQ(s->moveCounter, -1);
  EXPECT_EQ(a->litState, 0);
  EXPECT_EQ(far->litState, 1);
  EXPECT_EQ(s->list_delayed_tuts.back().trigger, "click_pearl");
  EXPECT_EQ(s->list_delayed_tuts.back().values, (std::vector<std::string>{"node_12"}));
}

TEST_F(State_OverworldWalkTest, ASecondChoiceInTheHopsFrameReplacesOrKeepsItsTarget) {
  auto s = fresh();
  auto a = node(s, 10, 100, 100), b = node(s, 11, 200, 100), c = node(s, 12, 100, 200),
       lone = node(s, 13, 400, 400);
  a->addAdjacentPearl(b);
  a->addAdjacentPearl(c);
  own(s, {a, b, c, lone});
  s->clickPearl(b);
  // No route: the hop under way keeps its target.
  s->clickPearl(lone);
  ASSERT_EQ(s->movePath.size(), 1u);
  EXPECT_EQ(s->movePath.front(), b);
  // A route replaces it; the hop starts again from where the hero is.
  s->clickPearl(c);
  ASSERT_EQ(s->movePath.size(), 1u);
  EXPECT_EQ(s->movePath.front(), c);
  ASSERT_GT(walk(s), 0);
  EXPECT_EQ(story().currPos, 12);
}

TEST_F(State_OverworldWalkTest, ChoosingTheNodeUnderTheHeroOpensItsPreview) {
  auto s = fresh();
  auto ford = sample(s, "harrow_ford");
  ASSERT_EQ(s->curr_pearl, ford);
  s->clickPearl(ford);
  EXPECT_EQ(s->moveCounter, -1);
  step();
  auto preview = cast<Popup_MapPreview>(s->subState);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->_pearlData->level_id, "harrow_ford");
}

TEST_F(State_OverworldWalkTest, ADirectionPicksTheLinkedNodeOfTheClosestBearing) {
  auto s = fresh();
  struct Case {
    const char* what;
    double dx, dy;
    int32_t goal;  // -1: no walk
  };
  // From A at (100, 100): E due east, NE north-east, S due south, all linked; F due east
  // nearer, shown but not linked.
  const Case cases[] = {
      {"right: east scores 0, north-east 1", 1, 0, 11},
      {"up and right", 1, -1, 12},
      {"down", 0, 1, 13},
      {"a stick just off the axis", 1, 0.05, 11},
      {"left: nothing lies west", -1, 0, -1},
      {"no direction", 0, 0, -1},
  };
  for (const Case& c : cases) {
    auto a = node(s, 10, 100, 100), e = node(s, 11, 200, 100), ne = node(s, 12, 200, 0),
         south = node(s, 13, 100, 200), f = node(s, 14, 150, 100);
    for (const auto& p : {e, ne, south}) a->addAdjacentPearl(p);
    own(s, {a, e, ne, south, f});
    s->tryMoveMapMarker(c.dx, c.dy);
    if (c.goal < 0) {
      EXPECT_EQ(s->moveCounter, -1) << c.what;
      continue;
    }
    ASSERT_GE(s->moveCounter, 0) << c.what;
    // A walk is never redirected.
    s->tryMoveMapMarker(-c.dx, -c.dy);
    ASSERT_EQ(s->movePath.size(), 1u) << c.what;
    EXPECT_EQ(s->movePath.front()->id, c.goal) << c.what;
    ASSERT_GT(walk(s), 0);
    EXPECT_EQ(story().currPos, c.goal) << c.what;
  }
}

TEST_F(State_OverworldWalkTest, ScrollKeysMoveTheViewAndOppositeKeysCancel) {
  auto s = fresh();
  ASSERT_NE(s->SCROLL_DOWN, -1) << "the hot keys bind the scroll keys";
  ASSERT_NE(s->SCROLL_LEFT, -1);
  // Room to scroll on both axes.
  s->_map->map_width = 3000;
  s->_map->map_height = 3000;
  const double x0 = 100, y0 = 100;
  s->scrollPointRaw->set(x0, y0);
  key("keyDown", s->SCROLL_LEFT);
  key("keyDown", s->SCROLL_RIGHT);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(s->scrollPointRaw->x, x0) << "left and right cancel";
  key("keyUp", s->SCROLL_RIGHT);
  key("keyDown", s->SCROLL_DOWN);
  step();
  const double xs = s->scrollPointRaw->x, ys = s->scrollPointRaw->y;
  for (int i = 0; i < 15; ++i) step();
  key("keyUp", s->SCROLL_LEFT);
  key("keyUp", s->SCROLL_DOWN);
  // Down and left at 240 px a second: a quarter second is 60 px.
  EXPECT_NEAR(s->scrollPointRaw->x, xs - 60, 1);
  EXPECT_NEAR(s->scrollPointRaw->y, ys + 60, 1);
  EXPECT_EQ(s->scrollPoint->x, std::trunc(s->scrollPointRaw->x));
  EXPECT_EQ(s->scrollPoint->y, std::trunc(s->scrollPointRaw->y));
  EXPECT_EQ(s->moveCounter, -1) << "the keyboard never walks";
}

TEST_F(State_OverworldWalkTest, AMouseClickOnANodeWalksThereAndAClickWhileWalkingReachesNone) {
  auto s = fresh();
  auto weir = sample(s, "thorn_weir");
  auto ford = sample(s, "harrow_ford");
  ASSERT_TRUE(weir && ford && weir->isVisible);
  auto [x, y] = onScreen(weir);
  mouse(nullptr, x, y);
  EXPECT_EQ(weir->litState, 1) << "hovered";
  mouse(vellum::events::MouseEvent::MOUSE_DOWN, x, y);
  mouse(vellum::events::MouseEvent::MOUSE_UP, x, y);
  ASSERT_GE(s->moveCounter, 0) << "the release chose the weir";
  // The ford while walking: no node is reached.
  std::tie(x, y) = onScreen(ford);
  mouse(vellum::events::MouseEvent::MOUSE_DOWN, x, y);
  mouse(vellum::events::MouseEvent::MOUSE_UP, x, y);
  ASSERT_EQ(s->movePath.size(), 1u);
  EXPECT_EQ(s->movePath.front(), weir);
  ASSERT_GT(walk(s), 0);
  EXPECT_EQ(story().currPos, weir->id);
  EXPECT_EQ(s->subState, nullptr);
  // Hovering the node the hero stands on shows 3, away 2.
  std::tie(x, y) = onScreen(weir);
  mouse(nullptr, x, y);
  EXPECT_EQ(weir->litState, 3);
  mouse(nullptr, x + 200, y + 150);
  EXPECT_EQ(weir->litState, 2);
}

TEST_F(State_OverworldWalkTest, APressMovingEightPixelsClicksAndElevenDrags) {
  struct Case {
    double moved;
    bool walks;
  };
  for (const Case& c : {Case{8, true}, Case{11, false}}) {
    auto s = fresh();
    auto weir = sample(s, "thorn_weir");
    s->_map->map_width = 3000;
    s->_map->map_height = 3000;
    // Scrolled a little, the weir in sight.
    s->scrollPointRaw->set(weir->mapCoords->x * s->drawScale - 300,
                           weir->mapCoords->y * s->drawScale - 200);
    s->scrollMap(0, 0);
    // The camera glides to the target: the press starts once it stands.
    for (int i = 0; i < 120; ++i) step();
    auto [x, y] = onScreen(weir);
    mouse(nullptr, x - c.moved, y);
    mouse(vellum::events::MouseEvent::MOUSE_DOWN, x - c.moved, y);
    const double before = s->scrollPointRaw->x;
    mouse(nullptr, x, y);
    EXPECT_EQ(s->isDragging, !c.walks) << c.moved;
    EXPECT_EQ(s->scrollPointRaw->x, c.walks ? before : before - c.moved) << c.moved;
    mouse(vellum::events::MouseEvent::MOUSE_UP, x, y);
    EXPECT_FALSE(s->isDragging);
    EXPECT_EQ(s->moveCounter >= 0, c.walks) << c.moved;
  }
}

TEST_F(State_OverworldWalkTest, TheMapsSetGetsPadDefaultsAndMoveAnyOnlyPadButtons) {
  auto& manager = hub->actionManager;
  // A set without inputs, as the file gives it, but with a key on "move_up".
  auto set = manager->getSet(manager->getSetIndex("MapControls"));
  ASSERT_NE(set, nullptr) << "the sample file has the map's set";
  for (const auto& a : *set->digitalActions)
    if (a->inputs) a->inputs->clear();
  for (const auto& a : *set->analogActions)
    if (a->inputs) a->inputs->clear();
  for (const auto& a : *set->digitalActions)
    if (a->name == "move_up")
      a->addInput(make<kite::input::actions::KtActionInputDigitalKeyboard>(87, 1));
  auto s = fresh();
  ASSERT_TRUE(s->dAny && s->dN && s->dSelect && s->dMenu && s->aMove && s->aScroll);
  EXPECT_EQ(s->dN->inputs->size(), 1u) << "the file's key stays; no default is added";
  ASSERT_EQ(s->dAny->inputs->size(), 3u) << "down, left, right: pad buttons only";
  for (const auto& input : *s->dAny->inputs) {
    auto pad = cast<kite::input::actions::KtActionInputDigitalGamepad>(input);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->trigger, 2);
  }
  auto padOf = [](const Ref<kite::input::actions::KtActionDigital>& a) {
    return cast<kite::input::actions::KtActionInputDigitalGamepad>(a->inputs->at(0))->inputID;
  };
  using Pad = kite::input::gamepad::KtGamepadInputID;
  EXPECT_EQ(padOf(s->dSelect), Pad::A);
  EXPECT_EQ(padOf(s->dExit), Pad::B);
  EXPECT_EQ(padOf(s->dJournal), Pad::Y);
  EXPECT_EQ(padOf(s->dMenu), Pad::X);

  // A file without the set: made with the defaults, the keyboard nowhere.
  manager->removeSet(set);
  ASSERT_EQ(manager->getSetIndex("MapControls"), -1);
  auto again = fresh();
  ASSERT_NE(manager->getSetIndex("MapControls"), -1);
  ASSERT_TRUE(again->dAny && again->dN);
  EXPECT_EQ(again->dAny->inputs->size(), 4u);
  EXPECT_EQ(padOf(again->dN), Pad::DPAD_UP);
}

TEST_F(State_OverworldWalkTest, ThePadsUpThenRightMakeADiagonalAndTheStickStepsOneLink) {
  using kite::input::gamepad::id::XInputID;
  vellum::ui::GameInput::removeAllDevices();
  hub->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  pad.press(XInputID::A);
  auto s = fresh();
  s->recordOnly = true;
  s->asked.clear();
  pad.device->setControlValue(XInputID::DPAD_UP, 1);
  step();
  pad.device->setControlValue(XInputID::DPAD_RIGHT, 1);
  for (int i = 0; i < 6; ++i) step();
  EXPECT_EQ(s->asked, (std::vector<std::pair<double, double>>{{1, -1}}));
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(s->asked.size(), 1u) << "a held button does not repeat";
  pad.device->setControlValue(XInputID::DPAD_UP, 0);
  pad.device->setControlValue(XInputID::DPAD_RIGHT, 0);
  step();
  s->asked.clear();
  pad.device->setControlValue(XInputID::DPAD_UP, 1);
  for (int i = 0; i < 6; ++i) step();
  pad.device->setControlValue(XInputID::DPAD_UP, 0);
  step();
  EXPECT_EQ(s->asked, (std::vector<std::pair<double, double>>{{0, -1}}));

  // The left stick towards the weir (east and south of the ford) walks one link.
  s->recordOnly = false;
  s->asked.clear();
  pad.device->setControlValue(0, 0.8);
  pad.device->setControlValue(1, 0.6);
  step();
  step();
  ASSERT_FALSE(s->asked.empty());
  EXPECT_GT(s->asked.front().first, 0);
  EXPECT_GT(s->asked.front().second, 0);
  pad.device->setControlValue(0, 0);
  pad.device->setControlValue(1, 0);
  ASSERT_GT(walk(s), 0);
  EXPECT_EQ(s->curr_pearl->level_id, "thorn_weir");
  vellum::ui::GameInput::removeAllDevices();
}

TEST_F(State_OverworldWalkTest, TriggersShowAtOnceAndOnlyForTheirNode) {
  auto s = fresh();
  struct Case {
    const char* what;
    std::string trigger;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> params;
    bool shown;
  };
  const Case cases[] = {
      {"start", "start", {}, {}, true},
      {"the node's level id", "click_pearl", {{"level_id", "thorn_weir"}}, {"thorn_weir"}, true},
      {"another node", "click_pearl", {{"level_id", "thorn_weir"}}, {"harrow_ford"}, false},
      {"no level id entry", "click_pearl", {{"level", "thorn_weir"}}, {"thorn_weir"}, false},
      {"either of two", "click_pearl", {{"level_id", "a"}, {"level_id", "thorn_weir"}},
       {"thorn_weir"}, true},
      {"another trigger", "wave_1", {}, {}, false},
  };
  for (const Case& c : cases) {
    auto b = bucket(c.trigger, c.values);
    EXPECT_FALSE(s->checkTrigger(b, c.params)) << c.what << ": the base never shows it again";
    EXPECT_EQ(b->shownYet, c.shown) << c.what;
  }
}

TEST_F(State_OverworldWalkTest, DontShowConditions) {
  auto s = fresh();
  story().pearlsStarted = {"harrow_ford"};
  // The weir finished on easy only, the ford passed on casual.
  story().setPearlProgress("harrow_ford", "casual", "passed");
  story().setPearlProgress("thorn_weir", "easy", "perfect");
  struct Case {
    bool plus;
    const char* type;
    const char* value;
    bool hidden;
  };
  const Case cases[] = {
      {false, "game_type", "plus", false},        {false, "game_type", "first", true},
      {true, "game_type", "plus", true},          {true, "game_type", "first", false},
      {false, "pearl_started", "harrow_ford", true}, {false, "pearl_started", "thorn_weir", false},
      {false, "pearl_not_started", "harrow_ford", false},
      {false, "pearl_not_started", "thorn_weir", true},
      {false, "pearl_not_finished", "harrow_ford", false},
      {false, "pearl_not_finished", "thorn_weir", true},
      {false, "pearl_not_finished", "no_such_site", true},
      {false, "weather", "rain", false},
  };
  for (const Case& c : cases) {
    hub->PLAY_PLUS = c.plus;
    EXPECT_EQ(s->checkDontShowCondition(c.type, c.value), c.hidden) << c.type << " " << c.value
                                                                    << " plus " << c.plus;
  }
  hub->PLAY_PLUS = false;
}

TEST_F(State_OverworldWalkTest, TheSampleTutorialsStayHiddenInANewGameAndShowWhenTheyHold) {
  auto s = fresh();
  auto byId = [&](const char* id) -> Ref<TutorialBucket> {
    for (const auto& b : s->list_tuts)
      if (b->id == id) return b;
    return nullptr;
  };
  ASSERT_NE(byId("map_plus"), nullptr);
  ASSERT_NE(byId("ford_again"), nullptr);
  EXPECT_EQ(s->subState, nullptr) << "start met the first pass";
  s->clickPearl(sample(s, "harrow_ford"));
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(cast<Popup_Tutorial>(s->subState), nullptr) << "the ford is not won yet";
  if (s->subState) s->closeSubState();

  // Won on casual (the same screen: a new one would go on with the story): the ford's
  // trigger shows its tutorial.
  story().setPearlProgress("harrow_ford", "casual", "passed");
  auto again = byId("ford_again");
  EXPECT_TRUE(again->shownYet) << "retired while its condition held";
  again->shownYet = false;
  s->tutTrigger("click_pearl", {"harrow_ford"}, false);
  EXPECT_TRUE(again->shownYet);
  for (int i = 0; i < 10 && !cast<Popup_Tutorial>(s->subState); ++i) step();
  EXPECT_NE(cast<Popup_Tutorial>(s->subState), nullptr);
  s->closeSubState();
  step();

  // The plus pass: "start" shows the map's tutorial.
  auto& plusMap = s;
  hub->PLAY_PLUS = true;
  Ref<TutorialBucket> plusBucket;
  for (const auto& b : plusMap->list_tuts)
    if (b->id == "map_plus") plusBucket = b;
  ASSERT_NE(plusBucket, nullptr);
  plusBucket->shownYet = false;
  plusMap->tutTrigger("start", {}, false);
  hub->PLAY_PLUS = false;
  EXPECT_TRUE(plusBucket->shownYet);
  step();
  EXPECT_NE(cast<Popup_Tutorial>(plusMap->subState), nullptr);
}

TEST_F(State_OverworldWalkTest, TutorialTargets) {
  auto s = fresh();
  s->btn_battle->set_visible(false);
  auto p = s->btn_battle->getScreenPosition();
  struct Case {
    const char* type;
    const char* name;
    vellum::geom::Rectangle r;
  };
  auto weir = sample(s, "thorn_weir");
  const Case cases[] = {
      {"button", "battle",
       {p->x, p->y, s->btn_battle->width, s->btn_battle->height}},  // hidden or not
      {"pearl", "thorn_weir", {weir->x, weir->y, weir->width, weir->height}},
      {"pearl", "no_such_site", {0, 0, 0, 0}},
      {"button", "bonus", {0, 0, 0, 0}},
      {"feature", "bridge", {0, 0, 0, 0}},
      {"Button", "battle", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto r = s->getTutTargetObject(c.type, c.name);
    ASSERT_TRUE(r.has_value()) << c.type << " " << c.name;
    EXPECT_EQ(r->x, c.r.x) << c.type << " " << c.name;
    EXPECT_EQ(r->y, c.r.y) << c.type << " " << c.name;
    EXPECT_EQ(r->width, c.r.width) << c.type << " " << c.name;
    EXPECT_EQ(r->height, c.r.height) << c.type << " " << c.name;
  }
}

TEST_F(State_OverworldWalkTest, PictureAfterAWalkToTheLastSiteWithAHoveredNode) {
  auto s = fresh();
  KtG::mouse->set_visible(false);
  s->clickPearl(sample(s, "thorn_weir"));
  ASSERT_GT(walk(s), 0);
  auto [x, y] = onScreen(sample(s, "harrow_ford"));
  for (int i = 0; i < 60; ++i) mouse(nullptr, x, y);
  EXPECT_EQ(sample(s, "harrow_ford")->litState, 1);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/world_map_walk.png"));
}

// In either art style, at every node of the sample's map (the town's included) and at every
// size, the keys' hand stands on the button of the site the hero stands on however the map
// opens: at the first arrow on a map opened there (Play on a slot saved there), at the end of a
// walk the keys led there, and shown unasked on the map built again after a screen over it
// closed by the keys (the town, the party screen: the hand's return noted as the map went) and
// under the options (built again where it was scrolled). On the HD map the town's button was
// taken as hidden under the bar, its place in the map's pixels falling in the bar's in the
// window (and, on a map built again, weighed before the view had scrolled there at all), and
// the hand stood on the bar's Quit, whose Return left for the title.
TEST_F(State_OverworldWalkTest, TheHandStandsOnTheSiteTheHeroStandsOnInEitherArtStyle) {
  std::vector<int32_t> ids;
  for (const auto& [id, p] : *overworld->_map->pearls) ids.push_back(id);
  ASSERT_GE(ids.size(), 4u) << "the ford, the weir, the market and the side quest";
  story().visiblePearls = ids;
  // The sample's road as the map after the ford draws it, the side quest past the weir.
  for (const auto& [a, b] : {std::pair{"harrow_ford", "thorn_weir"},
                             std::pair{"harrow_ford", "ford_market"},
                             std::pair{"thorn_weir", "mire_path"}})
    story().pearlConnections.push_back(make<StructIntIntPair>(site(a)->id, site(b)->id));
  // The site's own button, as the map shows it there.
  auto siteButton = [](const Ref<State_Overworld>& s) {
    return std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
        s->btn_town && s->btn_town->visible ? s->btn_town : s->btn_battle);
  };
  auto handOn = [](const Ref<State_Overworld>& s) {
    return s->cursor && s->cursor->getCurrentWidget()
               ? s->cursor->getCurrentWidget()->get_name().value_or("?")
               : std::string("none");
  };
  enum class Opening { Play, Walk, AfterAScreen, UnderTheOptions };
  const std::pair<Opening, const char*> openings[] = {
      {Opening::Play, "opened there"},
      {Opening::Walk, "after the walk"},
      {Opening::AfterAScreen, "after a screen over the map"},
      {Opening::UnderTheOptions, "after the options"}};
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1280, 720}, std::pair{2560, 1440}}) {
    Main::setWindowSize(w, h, false, false);
    for (bool hd : {false, true}) {
      hub->options->set("video.graphics.sprites", std::string(hd ? "hd" : "original"));
      for (int32_t id : ids)
        for (const auto& [opening, name] : openings) {
          const std::string row = std::to_string(w) + "x" + std::to_string(h) + ", " +
                                  (hd ? "hd" : "original") + ", node " + std::to_string(id) +
                                  ", " + name;
          OmniData::OMNI->hand->lastInputMoved = GameInput::LAST_INPUT_MOUSE;
          OmniData::OMNI->hand->returns.clear();
          if (opening == Opening::Walk) {
            // A walk the keys led from a linked node.
            story().currPos = id;
            auto there = fresh();
            ASSERT_FALSE(there->curr_pearl->adjPearls.empty()) << row;
            story().currPos = there->curr_pearl->adjPearls.front();
            auto s = fresh();
            Ref<MapPearl> target = (*s->_map->pearls)[id];
            OmniData::OMNI->hand->lastInputMoved = GameInput::LAST_INPUT_KEYBOARD;
            s->clickPearl(target);
            ASSERT_GT(walk(s), 0) << row;
            ASSERT_EQ(s->curr_pearl, target) << row;
            ASSERT_TRUE(s->cursor && s->cursor->visible)
                << row << ": the walk's end shows the hand";
            EXPECT_TRUE(s->cursor->getCurrentWidget() == siteButton(s))
                << row << ": the hand is on " << handOn(s);
            continue;
          }
          story().currPos = id;
          auto s = fresh();
          ASSERT_TRUE(s->curr_pearl && s->curr_pearl->id == id) << row;
          auto button = siteButton(s);
          ASSERT_TRUE(button && std::dynamic_pointer_cast<kite::KtObject>(button)->visible) << row;
          key("keyDown", kite::input::keyboard::KtKey::UP);
          step();
          key("keyUp", kite::input::keyboard::KtKey::UP);
          step();
          ASSERT_TRUE(s->cursor && s->cursor->visible) << row << ": the arrow shows the hand";
          ASSERT_TRUE(s->cursor->getCurrentWidget() == button)
              << row << ": the first arrow shows " << handOn(s);
          if (opening == Opening::Play) continue;
          // The map goes with the hand on its site, and is built again.
          auto again = make<WalkEar>();
          if (opening == Opening::UnderTheOptions)
            again->comeBack = {true, s->scrollPointRaw->x, s->scrollPointRaw->y, false};
          KtG::switchState(again);
          s = nullptr;
          ASSERT_GE(stepUntilSettledOn(again), 0) << row;
          for (int i = 0; i < 20; ++i) step();
          ASSERT_TRUE(again->cursor && again->cursor->visible) << row << ": the hand comes back";
          EXPECT_TRUE(again->cursor->getCurrentWidget() == siteButton(again))
              << row << ": the hand is on " << handOn(again);
        }
    }
  }
  OmniData::OMNI->hand->lastInputMoved = GameInput::LAST_INPUT_MOUSE;
}

}  // namespace
}  // namespace com::corvanta::vexil
