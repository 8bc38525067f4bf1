// The world map's drawing: node placement with stars and town markers, the dotted lines
// between linked nodes, the colour-coded tile-map terrain, and the sample map as a picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GoldenImage.h"
#include "TestFiles.h"
#include "kite/CameraDrawTest.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/atlas/KtNode.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/KtTilemapX.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The name is relative to the world map's data folder in the source tree, so the test does not
// depend on the directory it runs from.
std::string fixture(const std::string& name) {
  return testfiles::readAll(std::string(EV_SOURCE_DIR) + "/tests/data/worldmap/" + name);
}

// The cache helper's purge, reachable from a fixture of another base.
struct Cache : kite::test::CacheTest {
  using CacheTest::emptyCache;
};

// Tests build a view by hand with view() and node(), fill the in-memory library with images, and
// then call one step of the map's drawing, such as addPearl, refreshLines or drawTiles. The sample
// map at the end goes through init instead.
class WorldMapDrawTest : public kite::test::CameraDrawTest<testing::UserFoldersFixture> {
 protected:
  // The base comes first because what follows writes into the hub it leaves ready. The trace
  // handler captures this fixture, so it must not outlive the test; the default cameras are saved
  // here because the sample map's test replaces them.
  void SetUp() override {
    CameraDrawTest::SetUp();
    Cache::emptyCache();
    hub->GRAPHICS = make<GraphicStyleData>();
    hub->GRAPHICS->addHeight("overworld_feature_hd", 2);
    hub->options = test::spriteModeOptions(false);
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->gameProgress_plus = make<GameProgress>();
    savedDefaults = kite::KtCamera::defaultCameras;
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.asString());
    });
  }
  // The trace handler goes first, since it writes into this fixture's own list. The views are
  // destroyed while the hub and library still stand, and the base is torn down last. The cameras,
  // cache and render flags are shared beyond one test, so they are put back by hand.
  void TearDown() override {
    vellum::core::Trace::set(nullptr);
    for (auto& m : made) m->destroy();
    kite::KtCamera::defaultCameras = savedDefaults;
    Cache::emptyCache();
    kite::KtG::renderTile = false;
    kite::KtG::renderBlit = false;
    CameraDrawTest::TearDown();
  }
  // A view with its node group and no nodes, as init leaves it before placing them.
  Ref<WorldMap> view(double scale = 1, bool hd = false) {
    // The art style is set before the view is made and stays on the hub afterwards, so whatever
    // the test draws later is in the style of the last view made.
    hub->options = test::spriteModeOptions(hd);
    auto m = make<WorldMap>(scale, 20, 1.0);
    // Kept from the start, so TearDown destroys the view even when a failed ASSERT leaves the test
    // early.
    made.push_back(m);
    m->group_pearls = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
    m->pearls = std::make_shared<WorldMap::Pearls>();
    return m;
  }
  // Makes a node and files it under its id, where refreshLines looks up the ends of a link. The
  // node is not in the drawn group yet: addPearl puts it there, with its stars or marker. A second
  // node with the same id takes the first one's place in the map, so tests with several nodes pass
  // an id.
  Ref<MapPearl> node(const Ref<WorldMap>& m, const std::string& type, double x, double y,
                     int32_t id = 0, const std::string& levelId = "site") {
    auto p = make<MapPearl>(m->pictureStep, m->drawSmooth);
    p->init("1", levelId, x, y, id, "d", type);
    (*m->pearls)[id] = p;
    return p;
  }
  void useIndex(const std::string& text) { addText("assets/maps/index.xml", text); }
  // The link goes into the fixture's progress, which the hub holds as the normal game's. A test
  // that makes a new progress has to hand it to the hub too, or links and unlocked scenes never
  // reach the map.
  void link(int32_t a, int32_t b) { progress->pearlConnections.push_back(make<StructIntIntPair>(a, b)); }
  // An image served from memory under the asset id.
  void addImage(const std::string& id, const Ref<BitmapData>& b) {
    library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  // A layer image of w x h cells, all of the colour.
  void addLayer(const std::string& value, int32_t w, int32_t h, uint32_t rgb) {
    // Full alpha is added here, so callers pass the bare colour: 0x123456 is stored as 0xFF123456.
    addImage("assets/maps/overworld_" + value + ".png", make<BitmapData>(w, h, true, 0xFF000000u | rgb));
  }
  // A tile set of sixteen tiles of side t in a row.
  void addTiles(const std::string& style, const std::string& value, int32_t t) {
    // With t = 20 the image is 320 x 20. The style is the art folder, \_orig or \_hd.
    addImage("assets/gfx/" + style + "/tiles/tile_overworld_" + value + ".png",
             kite::test::coordinateBitmap(16 * t, t));
  }
  // The name of a sprite's image file without its folder and extension, and its place.
  static std::tuple<std::string, double, double> shown(const Ref<kite::KtSprite>& s) {
    // A key carries a suffix after the extension, so the cut is at ".png" and not at the end:
    // "assets/gfx/_orig/tiles/tile_overworld_hill.png_x1_pad1" gives "tile_overworld_hill". A
    // sprite without a graphic or key gives an empty name, which a comparison then reports instead
    // of crashing.
    std::string key = s->graphic && s->graphic->key ? *s->graphic->key : "";
    const size_t slash = key.rfind('/');
    if (slash != std::string::npos) key = key.substr(slash + 1);
    key = key.substr(0, key.find(".png"));
    return {key, s->x, s->y};
  }
  // A copy of the list, empty for a missing group or one without members, so tests can index it
  // after checking its size.
  std::vector<Ref<kite::KtSprite>> members(const Ref<kite::addons::ui::KtUIGroup>& g) {
    return g && g->get_members() ? *g->get_members() : std::vector<Ref<kite::KtSprite>>{};
  }
  // True when any line traced since SetUp contains the text; the lines are not cleared between the
  // cases of a test.
  bool tracedWith(const std::string& part) const {
    for (const auto& line : traced)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  // The same object as the hub's normal progress, so a change made here is seen by the map.
  Ref<GameProgress> progress;
  std::vector<Ref<WorldMap>> made;
  std::vector<std::string> traced;
  // What the default cameras were before the test, for TearDown to restore.
  Ref<kite::KtCameraList> savedDefaults;
};

// --- stars ---

TEST_F(WorldMapDrawTest, StarsFollowTheResultsInTheirSlotsOnlyWithMediumOrHard) {
  using Star = std::tuple<std::string, double, double>;
  // Results are 0 for not finished, 1 for passed and 2 for perfect. Casual and easy share the left
  // slot, medium has the middle one and hard the right. When the two in the left slot differ, the
  // image is named for easy first and casual second: easy 2 with casual 1 is star_gold_blue. When
  // they are equal one colour is enough, and with neither finished two grey stars lie on top of
  // each other.
  struct Case {
    const char* what;
    bool med, hard;
    int32_t casual, easy, medium, hardResult;
    std::vector<Star> stars;
  };
  // The node stands at (100, 50): slots 75, 100 and 125, the row at 50 + 25.
  const Case cases[] = {
      {"all offered, none finished", true, true, 0, 0, 0, 0,
       {{"star_grey", 75, 75}, {"star_grey", 75, 75}, {"star_grey", 100, 75}, {"star_grey", 125, 75}}},
      {"casual passed", true, false, 1, 0, 0, 0, {{"star_grey_blue", 75, 75}, {"star_grey", 100, 75}}},
      {"casual perfect", true, false, 2, 0, 0, 0, {{"star_grey_gold", 75, 75}, {"star_grey", 100, 75}}},
      {"easy perfect, casual passed", true, false, 1, 2, 1, 0,
       {{"star_gold_blue", 75, 75}, {"star_blue", 100, 75}}},
      {"easy passed, casual perfect", false, true, 2, 1, 0, 2,
       {{"star_blue_gold", 75, 75}, {"star_gold", 125, 75}}},
      {"both passed", true, false, 1, 1, 2, 0, {{"star_blue", 75, 75}, {"star_gold", 100, 75}}},
      {"both perfect", true, false, 2, 2, 0, 0, {{"star_gold", 75, 75}, {"star_grey", 100, 75}}},
      {"easy passed, casual not finished", true, false, 0, 1, 0, 0,
       {{"star_grey", 75, 75}, {"star_grey", 100, 75}}},
      {"neither medium nor hard", false, false, 2, 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    // Both types must give the same stars; a place gets none, which the town marker test checks.
    for (const char* type : {"battle", "sidequest"}) {
      SCOPED_TRACE(std::string(c.what) + " " + type);
      auto m = view();
      auto p = node(m, type, 100, 50);
      p->hasMed = c.med;
      p->hasHard = c.hard;
      p->completedCasual = c.casual;
      p->completedEasy = c.easy;
      p->completedMed = c.medium;
      p->completedHard = c.hardResult;
      m->addPearl(p);
      const auto all = members(m->group_pearls);
      // One more than the stars, for the node itself. This has to be an ASSERT, as the loop below
      // reads one member past each star's index.
      ASSERT_EQ(all.size(), c.stars.size() + 1);
      EXPECT_EQ(all[0], p) << "the node first";
      EXPECT_DOUBLE_EQ(p->x, 100);
      for (size_t i = 0; i < c.stars.size(); ++i) EXPECT_EQ(shown(all[i + 1]), c.stars[i]) << i;
    }
  }
}

TEST_F(WorldMapDrawTest, HdStarsComeFromTheHdArtAndSitTwentySevenBelow) {
  // y and x0 are where the left star is expected before the inset. At scale 2 the node's (100, 50)
  // becomes (200, 100), and the offsets double with it: 27 to 54 down and 25 to 50 left.
  struct Case {
    bool hd;
    double scale;
    double y, x0;
    const char* image;
  };
  for (const Case& c : {Case{true, 1, 50 + 27, 100 - 25, "_hd/worldmap/star_grey"},
                        Case{false, 1, 50 + 25, 100 - 25, "_orig/worldmap/star_grey"},
                        Case{true, 2, 100 + 54, 200 - 50, "_hd/worldmap/star_grey"}}) {
    SCOPED_TRACE(c.image);
    auto m = view(c.scale, c.hd);
    auto p = node(m, "battle", 100, 50);
    p->hasMed = true;
    // Without casual the left slot holds a single star, so the members are the node, easy and
    // medium, and the difference of the last two is one slot's spacing.
    p->hasCasual = false;
    m->addPearl(p);
    const auto all = members(m->group_pearls);
    ASSERT_EQ(all.size(), 3u) << "easy and medium";
    // Below the site's picture, which stands in from its place in the HD style.
    const double in = m->siteInset(*p);
    // The inset moves the star down and right by the same amount, as it does the site's picture,
    // so the expected place has it added on both axes.
    EXPECT_DOUBLE_EQ(all[1]->y, c.y + in);
    EXPECT_DOUBLE_EQ(all[1]->x, c.x0 + in);
    EXPECT_DOUBLE_EQ(all[2]->x - all[1]->x, 25 * c.scale) << "the spacing is 25 in both styles";
    ASSERT_TRUE(all[1]->graphic && all[1]->graphic->key);
    EXPECT_NE(all[1]->graphic->key->find(c.image), std::string::npos) << *all[1]->graphic->key;
  }
}

// The HD map's ground stands at its own smooth scale; a site, its stars and its town's marker
// at the original style's whole step in both styles (the HD art twice as fine drawn at half
// of it), the site's middle where the map laid it out for its picture at the map's ratio.
TEST_F(WorldMapDrawTest, WhatStandsOnTheMapIsAtItsOriginalTwinsSizeAndTheSiteOnItsPlace) {
  // A town with one scene that is unlocked and never watched, so that its node gets a marker to
  // measure.
  auto mill = make<TownEntry>();
  mill->makeLists();
  mill->id = "mill";
  *mill->list_cutscenes = {"hello"};
  hub->list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
  hub->list_towns->push_back(mill);
  progress->unlockTownCutscene("mill", "hello");
  // The last three are the constructor's arguments: the scale of the ground, the map's ratio to
  // its 1080-row layout, and the whole step at which pictures stand on it.
  struct Case {
    const char* what;
    bool hd;
    double drawScale, ratio, step;
  };
  // The HD row at 720 is the telling one: a sphere at the ratio would be 40 x 2/3 = 26.67 wide
  // while the picture at step 1 is 20, so the picture has to stand about 3.33 in. In the other
  // rows both widths agree, for example 40 x 0.5 = 20 x 1 at 600 HD rows.
  const Case cases[] = {{"original, 1080 rows", false, 2, 1, 2},
                        {"original, 600 rows", false, 1, 1, 1},
                        {"HD, 720 rows", true, 1.1875, 720.0 / 1080, 1},
                        {"HD, 1080 rows", true, 1.78125, 1, 2},
                        {"HD, 600 rows", true, 1, 0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hub->options = test::spriteModeOptions(c.hd);
    auto m = make<WorldMap>(c.drawScale, 20, c.ratio, c.step);
    made.push_back(m);
    m->group_pearls = make<kite::addons::ui::KtUIGroup>(0.0, 0.0);
    m->pearls = std::make_shared<WorldMap::Pearls>();
    auto site = node(m, "battle", 100, 50, 1);
    site->hasMed = true;
    site->hasCasual = false;
    m->addPearl(site);
    auto town = node(m, "place", 200, 50, 2, "mill");
    m->addPearl(town);
    const auto all = members(m->group_pearls);
    ASSERT_EQ(all.size(), 5u) << "the site, its two stars, the town and its marker";
    // Sizes follow the step and not the ground's scale: at step 2 the site is 40 wide, a star 32
    // and the marker 42 x 80, in either style.
    EXPECT_DOUBLE_EQ(site->width, 20 * c.step);
    EXPECT_DOUBLE_EQ(all[1]->width, 16 * c.step);
    EXPECT_DOUBLE_EQ(all[4]->width, 21 * c.step);
    EXPECT_DOUBLE_EQ(all[4]->height, 40 * c.step);
    // Its middle where a sphere of the map's ratio (HD) or of the step (original) would have it.
    const double laid = c.hd ? 40 * c.ratio : 20 * c.step;
    const double place = m->atDrawScale(100);
    // A tolerance of one pixel leaves room for the picture standing on whole pixels while the
    // laid-out middle is a fraction, such as 13.33 at 720 rows.
    EXPECT_NEAR(site->x + site->width / 2, place + laid / 2, 1);
    EXPECT_NEAR(site->y + site->height / 2, m->atDrawScale(50) + laid / 2, 1);
  }
}

// --- town markers ---

TEST_F(WorldMapDrawTest, ATownGetsOneMarkerWhileAnUnlockedSceneIsUnwatched) {
  auto mill = make<TownEntry>();
  mill->makeLists();
  mill->id = "mill";
  *mill->list_cutscenes = {"hello", "flood"};
  hub->list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
  hub->list_towns->push_back(mill);
  // The marker stands for the town, not for a scene: it shows while at least one scene is unlocked
  // and not watched. A node whose level id names no listed town is drawn without one.
  struct Case {
    const char* what;
    std::vector<std::string> unlocked, watched;
    const char* levelId;
    size_t markers;
  };
  const Case cases[] = {
      {"one watched, one not", {"hello", "flood"}, {"hello"}, "mill", 1},
      {"both watched", {"hello", "flood"}, {"hello", "flood"}, "mill", 0},
      {"none unlocked", {}, {}, "mill", 0},
      {"unwatched but locked", {"hello"}, {"hello"}, "mill", 0},
      {"no such town", {"hello", "flood"}, {}, "nowhere", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Unlocked and watched scenes would add up over the cases, so each starts with a new progress,
    // and the hub has to be pointed at it.
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    for (const auto& s : c.unlocked) progress->unlockTownCutscene("mill", s);
    for (const auto& s : c.watched) progress->watchedCutscene(s);
    auto m = view();
    // The group's scroll factor reaches the marker when it is added, over its own (0, 0).
    m->group_pearls->scrollFactor->set(0.5, 0.25);
    auto p = node(m, "place", 100, 100, 3, c.levelId);
    // Set so that the missing stars can be put down to the node's type: a battle with these flags
    // would get them.
    p->hasMed = p->hasHard = true;
    m->addPearl(p);
    const auto all = members(m->group_pearls);
    ASSERT_EQ(all.size(), 1 + c.markers) << "a place gets no stars";
    // A view that never made a marker may have no list at all, which counts as zero.
    EXPECT_EQ(m->list_mapmarkers ? m->list_mapmarkers->size() : 0u, c.markers);
    // Without a marker the node is the group's one member, and all[1] below would be out of range.
    if (!c.markers) continue;
    auto marker = cast<MapMarker>(all[1]);
    ASSERT_TRUE(marker);
    EXPECT_EQ(m->list_mapmarkers->at(0), marker);
    // Centred on the 20 x 20 node, the 21 x 40 marker stands a node's height and 15 above it:
    // x 100 + (20 - 21) / 2 = 99.5 cut to 99, y 100 - 10 - 20 - 15.
    EXPECT_DOUBLE_EQ(marker->x, 99);
    EXPECT_DOUBLE_EQ(marker->y, 55);
    EXPECT_DOUBLE_EQ(marker->scrollFactor->x, 0.5);
    EXPECT_DOUBLE_EQ(marker->scrollFactor->y, 0.25);
  }
}

// First a view that never had a marker, whose list must stay null and whose node must stay in the
// group; then one with a marker between two nodes.
TEST_F(WorldMapDrawTest, KillMapMarkersTakesOffOnlyMarkersAndOnNoneChangesNothing) {
  auto m = view();
  auto p = node(m, "battle", 0, 0);
  m->addPearl(p);
  m->killMapMarkers();
  EXPECT_EQ(members(m->group_pearls), (std::vector<Ref<kite::KtSprite>>{p}));
  EXPECT_FALSE(m->list_mapmarkers);

  // The marker is entered by hand in both places that hold one, the list and the group. The second
  // node is added after it, so taking the marker out must also leave no gap between the nodes.
  auto marker = make<MapMarker>(1.0);
  m->list_mapmarkers = std::make_shared<std::vector<Ref<MapMarker>>>(1, marker);
  m->group_pearls->add(marker);
  auto q = node(m, "battle", 40, 0, 1);
  m->addPearl(q);
  m->killMapMarkers();
  EXPECT_EQ(members(m->group_pearls), (std::vector<Ref<kite::KtSprite>>{p, q}));
  // The list is dropped, not just emptied, unlike the dots' list after removeLines.
  EXPECT_FALSE(m->list_mapmarkers);
  EXPECT_FALSE(marker->active) << "destroyed";
}

// --- lines ---

TEST_F(WorldMapDrawTest, LinesAreDotsEveryTenPixelsFromTheFirstNodesCentre) {
  // The nodes are 20 x 20, so the first one's centre is (10, 10). The first dot lies on it and the
  // tenth at x = 100, one spacing short of the second centre at 110.
  std::vector<std::pair<double, double>> ten;
  for (int i = 1; i <= 10; ++i) ten.emplace_back(10.0 * i, 10);
  // secret and suppressed belong to the second node, showSecret to the view. Showing secrets
  // brings back the line to a secret node but not the one to a suppressed node. The number of dots
  // is the distance over the spacing, cut down: 100 gives ten and 9 gives none.
  struct Case {
    const char* what;
    double bx, by;
    bool secret, suppressed, showSecret;
    double scale;
    std::vector<std::pair<double, double>> dots;
  };
  const Case cases[] = {
      {"100 apart", 100, 0, false, false, false, 1, ten},
      {"9 apart", 9, 0, false, false, false, 1, {}},
      {"the same place", 0, 0, false, false, false, 1, {}},
      {"to a secret node", 100, 0, true, false, false, 1, {}},
      {"to a secret node shown", 100, 0, true, false, true, 1, ten},
      {"to a suppressed node", 100, 0, false, true, true, 1, {}},
      // The spacing rounds to 0 below a draw scale of 0.1: no dots rather than a division.
      {"at a draw scale of 0.05", 100, 0, false, false, false, 0.05, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The progress lives through all the cases, so the previous link has to go or its dots would
    // be counted again.
    progress->pearlConnections.clear();
    auto m = view(c.scale);
    m->showSecret = c.showSecret;
    node(m, "battle", 0, 0, 0);
    auto b = node(m, "battle", c.bx, c.by, 1);
    b->secret = c.secret;
    b->suppressed = c.suppressed;
    link(0, 1);
    m->refreshLines();
    // The list exists even where no dot is expected, so callers can walk it without a null check.
    ASSERT_TRUE(m->list_dots);
    std::vector<std::pair<double, double>> dots;
    for (const auto& d : *m->list_dots) dots.emplace_back(d->x, d->y);
    EXPECT_EQ(dots, c.dots);
  }
}

// A bad link is passed over and the links after it are still drawn. The good one is last, and runs
// from node 1 to node 0, to show both that and the direction: its first dot is at node 1's centre,
// 100 + 10 = 110.
TEST_F(WorldMapDrawTest, LinksWithANegativeEndOrAMissingNodeAreSkipped) {
  auto m = view();
  node(m, "battle", 0, 0, 0);
  node(m, "battle", 100, 0, 1);
  link(-1, 1);
  link(0, 9);
  link(1, 0);
  m->refreshLines();
  ASSERT_EQ(m->list_dots->size(), 10u) << "only the last link";
  EXPECT_DOUBLE_EQ(m->list_dots->front()->x, 110);
  // The link to the missing node 9 is reported in the trace by its two ids.
  EXPECT_TRUE(tracedWith("0-9"));
  // The list is emptied but kept.
  m->removeLines();
  EXPECT_TRUE(m->list_dots && m->list_dots->empty());
}

TEST_F(WorldMapDrawTest, DotsAreCentredOnTheirPointsOnePixelRightInTheOriginalArt) {
  // The place is the centre less half the dot: 20 - 6 = 14 in HD, and 10 - 3 = 7 in the original,
  // where x gets one more and is 8. With the tiled map the original's dots are a further 4 right
  // and 3 down, at (12, 10).
  struct Case {
    bool hd, tiled;
    double x, y;  // of the first dot, the group at (0, 0)
  };
  // The original node is 20 pixels and its dot 6, the HD ones 40 and 12: the first dot's
  // centre lies at (10, 10) and at (20, 20).
  for (const Case& c : {Case{false, false, 8, 7}, Case{true, false, 14, 14}, Case{false, true, 12, 10}}) {
    SCOPED_TRACE(std::to_string(c.hd) + " " + std::to_string(c.tiled));
    auto m = view(1, c.hd);
    m->useTiledMap = c.tiled;
    // view() makes no group for the dots, and drawLines puts its sprites into this one.
    m->group_dots = make<WorldMap::SpriteGroup>(0.0, 0.0);
    // Called before refreshLines has laid any dots, drawLines must add nothing. The later order is
    // the working one: refreshLines computes the places from the links, then drawLines makes the
    // sprites.
    m->drawLines();
    EXPECT_EQ(m->group_dots->get_members()->size(), 0u) << "no dot before a line";
    node(m, "battle", 0, 0, 0);
    node(m, "battle", 100, 0, 1);
    progress->pearlConnections.clear();
    link(0, 1);
    m->refreshLines();
    m->drawLines();
    const auto dots = *m->group_dots->get_members();
    ASSERT_EQ(dots.size(), 10u);
    EXPECT_DOUBLE_EQ(dots[0]->x, c.x);
    EXPECT_DOUBLE_EQ(dots[0]->y, c.y);
    // Ten dots with nine spacings of 10 between them; the spacing is the same in both styles at
    // scale 1.
    EXPECT_DOUBLE_EQ(dots[9]->x, c.x + 90);
    EXPECT_EQ(dots[0]->graphic, m->the_dot->graphic) << "every dot shares the one graphic";
  }
}

// --- terrain ---

TEST_F(WorldMapDrawTest, LayerImagesAndTileImagesAreReadInLowerCase) {
  // The files are stored under lower-case names, so a value found as "MaRsH" shows that the name
  // was lowered before the lookup. A value without a file gives null and does not throw.
  auto m = view();
  addLayer("marsh", 7, 5, 0x123456);
  for (const char* value : {"marsh", "MaRsH"}) {
    auto b = m->getLayerBmapData(value);
    ASSERT_TRUE(b) << value;
    EXPECT_EQ(b->width(), 7);
    EXPECT_EQ(b->getPixel32(0, 0), 0xFF123456u);
  }
  EXPECT_FALSE(m->getLayerBmapData("nowhere"));
  // getTileClass reads a single picture straight from the tiles folder, without the art style's
  // folder that the tile sets of addTiles are in.
  addImage("assets/gfx/tiles/tile_overworld_marsh.png", make<BitmapData>(3, 2, true, 0xFF00FF00u));
  ASSERT_TRUE(m->getTileClass("Marsh"));
  EXPECT_EQ(m->getTileClass("Marsh")->width(), 3);
  EXPECT_FALSE(m->getTileClass("nowhere"));
}

TEST_F(WorldMapDrawTest, TheFirstLayerImageSetsTheMapSizeAndEachValueIsOneTileMap) {
  addLayer("big", 60, 40, 0xFFFFFF);
  addLayer("small", 10, 10, 0x00FF00);
  addTiles("_orig", "big", 20);
  addTiles("_orig", "small", 20);
  auto m = view();
  // drawTiles fills a terrain group and an atlas that have to exist already; view() makes neither.
  m->group_terrain = make<WorldMap::BasicGroup>();
  m->tile_atlas = make<kite::graphics::atlas::KtAtlas>("worldmap_tiles");
  m->drawTiles({"big", "small"}, {0xFFFFFF, 0x00FF00});
  // The first layer is 60 x 40 cells of 20 pixels, so 1200 x 800. The second, of 10 x 10, must not
  // change that.
  EXPECT_DOUBLE_EQ(m->map_width, 1200);
  EXPECT_DOUBLE_EQ(m->map_height, 800);
  ASSERT_EQ(m->group_terrain->members->size(), 2u);
  const int32_t sizes[][2] = {{60, 40}, {10, 10}};
  for (size_t i = 0; i < 2; ++i) {
    auto t = cast<KtTilemapX>((*m->group_terrain->members)[i]);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->widthInTiles, sizes[i][0]);
    EXPECT_EQ(t->heightInTiles, sizes[i][1]);
    EXPECT_EQ(t->_tileWidth, 20);
    EXPECT_FALSE(t->useScaleHack);
    EXPECT_DOUBLE_EQ(t->x, -4);
    EXPECT_DOUBLE_EQ(t->y, -3);
    EXPECT_EQ(t->auto_, kite::tile::KtTilemapAutoTiling::ALT);
    // Every cell holds the colour, and a cell surrounded on all sides is ALT's full tile.
    EXPECT_EQ(t->getTile(3, 3), 16);
  }
}

// An HD tile of 40 pixels goes into the atlas at half size, and an original one of 20 at full
// size, so both end as 20-pixel tiles and can lie on one map. The key records the scale. The lake
// has no HD set, so in HD it comes from the original folder at x1.
TEST_F(WorldMapDrawTest, HdTileSetsAreCutFromTheirOwnSizeAndAValueWithoutOneFallsBack) {
  addLayer("hill", 4, 4, 0xFFFFFF);
  addLayer("lake", 4, 4, 0x0000FF);
  addTiles("_hd", "hill", 40);
  addTiles("_orig", "hill", 20);
  addTiles("_orig", "lake", 20);
  for (bool hd : {true, false}) {
    SCOPED_TRACE(hd);
    // The styles share the cache, so it is emptied to keep the second round from finding the first
    // round's images.
    Cache::emptyCache();
    auto m = view(1, hd);
    m->group_terrain = make<WorldMap::BasicGroup>();
    m->tile_atlas = make<kite::graphics::atlas::KtAtlas>("worldmap_tiles");
    m->drawTiles({"hill", "lake"}, {0xFFFFFF, 0x0000FF});
    std::vector<std::string> keys;
    for (const auto& [key, n] : *m->tile_atlas->nodes) keys.push_back(key);
    const std::vector<std::string> expected =
        hd ? std::vector<std::string>{"assets/gfx/_hd/tiles/tile_overworld_hill.png_x0.5_pad1",
                                      "assets/gfx/_orig/tiles/tile_overworld_lake.png_x1_pad1"}
           : std::vector<std::string>{"assets/gfx/_orig/tiles/tile_overworld_hill.png_x1_pad1",
                                      "assets/gfx/_orig/tiles/tile_overworld_lake.png_x1_pad1"};
    EXPECT_EQ(keys, expected);
    // Once the tiles are in the atlas, their separate bitmaps must be gone from the cache.
    for (const auto& key : expected) EXPECT_FALSE(kite::KtG::bitmap->checkCache(key)) << "freed";
    for (const auto& t : *m->group_terrain->members) EXPECT_EQ(cast<KtTilemapX>(t)->_tileWidth, 20);
  }
}

TEST_F(WorldMapDrawTest, AnRgbThatIsNoNumberIsBlack) {
  // The layer's black cells on the left, white on the right.
  auto layer = make<BitmapData>(4, 2, true, 0xFFFFFFFFu);
  // These two pixels are the left column, the cells that a colour of black will match.
  layer->setPixel32(0, 0, 0xFF000000u);
  layer->setPixel32(0, 1, 0xFF000000u);
  addImage("assets/maps/overworld_ash.png", layer);
  addLayer("grass", 4, 2, 0xFFFFFF);
  addTiles("_orig", "grass", 20);
  addTiles("_orig", "ash", 20);
  // The default value's map is drawn first and the listed tile's second, so the ash is member 1.
  // "dark" does not parse as a number and counts as 0, black.
  useIndex("<index><tiles Default=\"grass\"><tile value=\"ash\" rgb=\"dark\"/></tiles></index>");
  auto m = view();
  m->drawDynamicMap();
  ASSERT_EQ(m->group_terrain->members->size(), 2u);
  auto ash = cast<KtTilemapX>((*m->group_terrain->members)[1]);
  const std::vector<int32_t> filled = ash->getData(true);
  // Cells row by row, four to a row, 1 where filled: the first cell of both rows.
  EXPECT_EQ(filled, (std::vector<int32_t>{1, 0, 0, 0, 1, 0, 0, 0}));
}

// The three cases fail at three stages: the layer image, the tile set of a value that has a layer,
// and the index itself. The first also shows that the path in the message is the lower-cased one
// that was looked up.
TEST_F(WorldMapDrawTest, AMissingLayerImageTileSetOrTilesElementNamesIt) {
  addLayer("grass", 4, 2, 0xFFFFFF);
  addTiles("_orig", "grass", 20);
  addLayer("bare", 4, 2, 0xFFFFFF);
  struct Case {
    const char* index;
    const char* named;
  };
  const Case cases[] = {
      {"<index><tiles Default=\"grass\"><tile value=\"Gone\" rgb=\"1\"/></tiles></index>",
       "assets/maps/overworld_gone.png"},
      {"<index><tiles Default=\"bare\"/></index>", "assets/gfx/_orig/tiles/tile_overworld_bare.png"},
      {"<index><tile value=\"grass\"/></index>", "assets/maps/index.xml: index is missing element tiles"},
  };
  for (const Case& c : cases) {
    useIndex(c.index);
    auto m = view();
    // Caught by hand because the message is checked; reaching the line after the call is itself a
    // failure.
    try {
      m->drawDynamicMap();
      ADD_FAILURE() << c.index << " drew";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(e.message().find(c.named), std::string::npos) << e.message();
    }
  }
}

// The sample terrain of the original art at 800 x 600 with the fixture's road: three battle
// sites with their stars, the town with its marker, and the dots of the three links.
TEST_F(WorldMapDrawTest, TheSampleMapInTheOriginalArtMatchesItsPicture) {
  mode(false);
  auto camera = addCamera(0xFF000000, 800, 600);
  // The map must draw into the fixture's camera, the one compared with the picture. TearDown
  // restores the saved list.
  kite::KtCamera::defaultCameras = cameras;
  useIndex(fixture("road.xml"));
  hub->list_map_pearls = std::make_shared<std::vector<Ref<StructStringIntPair>>>();
  for (int32_t id = 0; id < 4; ++id) {
    auto entry = make<StructStringIntPair>();
    entry->val = id;
    hub->list_map_pearls->push_back(entry);
  }
  progress->visiblePearls = {0, 1, 2, 3};
  link(0, 1);
  link(1, 2);
  link(2, 3);
  progress->pearlCasualProgress.push_back(make<StructIntIntPair>(0, 1));
  progress->pearlEasyProgress.push_back(make<StructIntIntPair>(0, 2));
  progress->pearlMedProgress.push_back(make<StructIntIntPair>(1, 1));
  progress->pearlHardProgress.push_back(make<StructIntIntPair>(1, 2));
  // Unlocked but not marked as watched, which gives the town its one marker.
  progress->unlockTownCutscene("millbrook", "millbrook_flood");
  // Made directly and not with view(), as init builds the groups, nodes, terrain and lines itself.
  auto m = make<WorldMap>(1.0, 20, 1.0);
  made.push_back(m);
  m->init(false);
  // At 20 pixels a cell this is 128 x 72 cells.
  EXPECT_DOUBLE_EQ(m->map_width, 2560);
  EXPECT_DOUBLE_EQ(m->map_height, 1440);
  EXPECT_EQ(m->group_terrain->members->size(), 4u);
  // 160 pixels a link: 32 spacings, 16 dots.
  EXPECT_EQ(m->group_dots->get_members()->size(), 3u * 16u);
  ASSERT_TRUE(m->list_mapmarkers);
  EXPECT_EQ(m->list_mapmarkers->size(), 1u);
  // The camera is locked before the view draws into it, and its picture is compared afterwards.
  lock(camera);
  m->draw();
  EXPECT_TRUE(matchesGolden(*picture(camera), std::string(EV_SOURCE_DIR) + "/tests/data/world_map_tiles.png"));
  // Destroyed, the view leaves no terrain atlas in the cache for the next view to find.
  ASSERT_TRUE(kite::KtG::bitmap->checkCache("worldmap_tiles"));
  // The view stays in the fixture's list, so TearDown destroys it once more: destroy has to bear a
  // second call.
  m->destroy();
  EXPECT_FALSE(kite::KtG::bitmap->checkCache("worldmap_tiles"));
}

}  // namespace
}  // namespace com::corvanta::vexil
