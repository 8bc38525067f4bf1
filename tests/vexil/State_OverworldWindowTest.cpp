// The world map at every window size the video page offers: the bar along the window's bottom
// edge and across its width, the sound toggles inside it, and the map's far edge on the
// window's with no strip of black past the terrain nor a row of it below the bar; a picture of
// the bar's right end per size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/data/MapPearl.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

class State_OverworldWindowTest : public testing::StartUpFixture {
 protected:
  // A new game on a window of that size, its map opened a second time and settled.
  Ref<State_Overworld> mapAt(int32_t w, int32_t h) {
    haveLocale();
    run({"-window", std::to_string(w) + "x" + std::to_string(h)});
    EXPECT_GE(stepUntil<State_Title>(), 0);
    step();
    State_LoadGame::loadGame(1);
    EXPECT_GE(acceptNaming(), 0);
    EXPECT_GE(stepUntil<State_Overworld>(), 0);
    auto map = make<State_Overworld>();
    KtG::switchState(map);
    EXPECT_GE(stepUntilSettledOn(map), 0);
    for (int i = 0; i < 30; ++i) step();
    return map;
  }
};

TEST_F(State_OverworldWindowTest, TheBarAndTheMapFitEveryOfferedWindowSize) {
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1024, 576}, {1024, 768}, {1280, 720}, {1280, 960}, {1600, 900},
               {1920, 1080}};
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(what);
    auto map = mapAt(size.w, size.h);
    ASSERT_TRUE(map->_ui && map->_map);
    ASSERT_EQ(KtG::width, size.w);
    ASSERT_EQ(KtG::height, size.h);
    auto chrome = map->_ui->getAsset("chrome");
    EXPECT_DOUBLE_EQ(chrome->y + chrome->get_height(), size.h) << "on the bottom edge";
    EXPECT_DOUBLE_EQ(chrome->get_width(), size.w) << "across the window";
    for (const char* id : {"quit_btn", "party_btn", "options_btn", "music_btn", "sfx_btn",
                           "scrap_text", "txt_journal_0"}) {
      auto w = map->_ui->getAsset(id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_GE(w->y, chrome->y - 8) << id;
      EXPECT_LE(w->y + w->get_height(), size.h) << id;
      EXPECT_LE(w->x + w->get_width(), size.w) << id;
    }
    KtG::mouse->set_visible(false);
    step();
    auto shot = make<vellum::display::BitmapData>(size.w, size.h, false, 0xFF000000u);
    shot->draw(*game);
    // The terrain reaches the window's right edge when it is as wide as the window.
    if (map->_map->map_width >= size.w) {
      int32_t black = 0;
      for (int32_t y = 0; y < int32_t(chrome->y); y += 4)
        if (shot->getPixel(size.w - 1, y) == 0) ++black;
      EXPECT_EQ(black, 0) << "no black column at the right edge";
    }
    // The bar covers the window's last row: no terrain shows under it.
    int32_t uncovered = 0;
    for (int32_t x = 0; x < size.w; x += 4)
      if ((shot->getPixel(x, size.h - 1) & 0xFFFFFFu) != 0x2A3444u) ++uncovered;
    EXPECT_EQ(uncovered, 0) << "the bar's colour along the bottom row";
    const int32_t cw = 320, ch = 120;
    auto corner = make<vellum::display::BitmapData>(cw, ch, false, 0xFF000000u);
    corner->copyPixels(*shot, vellum::geom::Rectangle(size.w - cw, size.h - ch, cw, ch),
                       vellum::geom::Point{0, 0});
    EXPECT_TRUE(matchesGolden(*corner, "tests/data/overworld_window_" + what + ".png"));
    stop();
    // The next size starts a new game again, not the one this run saved.
    std::filesystem::remove_all(appData());
  }
}

// The sites, their links, the hero and the node's button: their box in the map's pixels.
vellum::geom::Rectangle playArea(const Ref<State_Overworld>& map) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  auto take = [&](double x, double y, double w, double h) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + w);
    bottom = std::max(bottom, y + h);
  };
  for (const auto& [id, p] : *map->_map->pearls)
    if (p && p->isVisible) take(p->x, p->y, p->get_width(), p->get_height());
  take(map->charSprite->x, map->charSprite->y, map->charSprite->get_width(),
       map->charSprite->get_height());
  take(map->btn_battle->x, map->btn_battle->y, map->btn_battle->get_width(),
       map->btn_battle->get_height());
  return {left, top, right - left, bottom - top};
}

// In the default pixel art the map grows by whole steps of the height, 2 from 1,050 rows (where
// the battlefield takes its second step too), and its button and sites still answer the pointer
// where they are drawn.
TEST_F(State_OverworldWindowTest, ThePlayAreaGrowsWithTheHeightAndAnswersThePointer) {
  const struct {
    int32_t w, h;
    double step;
  } sizes[] = {{800, 600, 1}, {1024, 768, 1}, {1280, 720, 1}, {1366, 768, 1}, {1680, 1050, 2},
                {1920, 1080, 2}};
  vellum::geom::Rectangle base;
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(what);
    auto map = mapAt(size.w, size.h);
    ASSERT_TRUE(map->_map && map->charSprite && map->btn_battle && map->curr_pearl);
    EXPECT_DOUBLE_EQ(map->drawScale, size.step);
    const auto area = playArea(map);
    if (size.h == 600) base = area;
    EXPECT_NEAR(area.width, base.width * size.step, 1);
    EXPECT_NEAR(area.height, base.height * size.step, 1);
    EXPECT_NEAR(area.x, base.x * size.step, 1);
    EXPECT_NEAR(area.y, base.y * size.step, 1);
    auto label = cast<kite::addons::ui::KtUIButton>(map->btn_battle)->getLabel();
    EXPECT_EQ(label->get_size(), 8 * size.step) << "the button's label grows with it";

    // The node's button opens the site's preview, clicked where the camera shows it.
    const auto& cam = KtG::camera;
    auto onScreen = [&](const Ref<kite::KtSprite>& s) {
      return std::pair{s->x + s->get_width() / 2 - cam->scroll->x,
                       s->y + s->get_height() / 2 - cam->scroll->y};
    };
    auto [bx, by] = onScreen(map->btn_battle);
    clickAtWith(bx, by, [this] { step(); });
    for (int i = 0; i < 30 && !map->subState; ++i) step();
    auto preview = cast<Popup_MapPreview>(map->subState);
    ASSERT_NE(preview, nullptr) << "DEFEND at " << bx << "," << by;
    map->closeSubState();
    for (int i = 0; i < 30; ++i) step();

    // Another site, clicked on its sphere: the hero walks there and stands on it.
    auto town = map->_map->pearls->at(2);
    auto [tx, ty] = onScreen(town);
    clickAtWith(tx, ty, [this] { step(); });
    for (int i = 0; i < 600 && (map->moveCounter != -1 || map->curr_pearl != town); ++i) step();
    EXPECT_EQ(map->curr_pearl, town) << "the town at " << tx << "," << ty;
    EXPECT_NEAR(map->charSprite->x, town->mapCoords->x * size.step, 1);
    EXPECT_NEAR(map->charSprite->y, town->mapCoords->y * size.step, 1);
    stop();
    std::filesystem::remove_all(appData());
  }
}

// The sample's campaign lies in the middle of its map, so at every size the view follows the
// hero onto its site and centres it: on the map's top-left corner the view stood held at the
// map's edge, the sites 1:1 in the window's top left below 1,080 rows (the whole-step rule
// keeps them 1:1 there). The first site centred as the game opens, and the town followed
// unheld once walked to, centred both ways.
TEST_F(State_OverworldWindowTest, TheViewCentresTheHerosSiteAtEverySize) {
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600},   {1024, 768},  {1280, 720}, {1366, 768},
               {1680, 1050}, {1920, 1080}, {2560, 1080}};
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(what);
    auto map = mapAt(size.w, size.h);
    ASSERT_TRUE(map->_map && map->charSprite && map->curr_pearl);
    const auto& cam = KtG::camera;
    // The site as drawn: the middle of its sphere where the camera shows it (the hero's
    // figure stands on the sphere's top-left corner, half a sphere up and left of it).
    auto centred = [&](const std::string& where, double within = 2) {
      const Ref<MapPearl>& site = map->curr_pearl;
      ASSERT_TRUE(site) << where;
      EXPECT_NEAR(site->x + site->get_width() / 2 - cam->scroll->x, cam->width / 2.0, within)
          << where;
      EXPECT_NEAR(site->y + site->get_height() / 2 - cam->scroll->y, cam->height / 2.0, within)
          << where;
    };
    centred("at the first site");
    auto town = map->_map->pearls->at(2);
    clickAtWith(town->x + town->get_width() / 2 - cam->scroll->x,
                town->y + town->get_height() / 2 - cam->scroll->y, [this] { step(); });
    for (int i = 0; i < 600 && (map->moveCounter != -1 || map->curr_pearl != town); ++i) step();
    ASSERT_EQ(map->curr_pearl, town);
    for (int i = 0; i < 120; ++i) step();
    // Walking, the view follows the hero's place, in its middle both ways as the map opens:
    // the map's edges hold it nowhere, and the site's button stays in the window (a square of
    // the window's longer side stood him 740 pixels below the middle at 2560x1080, his button
    // past the window's bottom).
    // The walk's last step lands the hero on the site after the view took its place.
    centred("walked to the town", 8 * map->drawScale);
    ASSERT_TRUE(map->btn_town && map->btn_town->visible);
    EXPECT_LE(map->btn_town->y + map->btn_town->height - cam->scroll->y, cam->height)
        << "the town's button in the window";
    // The map opened again stands on the town, centred.
    auto again = make<State_Overworld>();
    KtG::switchState(again);
    ASSERT_GE(stepUntilSettledOn(again), 0);
    for (int i = 0; i < 30; ++i) step();
    map = again;
    ASSERT_TRUE(map->curr_pearl && map->charSprite);
    EXPECT_EQ(map->curr_pearl->id, town->id);
    centred("at the town");
    stop();
    std::filesystem::remove_all(appData());
  }
}

// Whatever a click presses on the map, the keys' pointer presses alike (W/A/S/D steer it,
// Return clicks where it stands): every site's sphere, and the town's roof drawn over the
// market, which stands for the market (it hides while the hero stands there). The roof was no
// target of either: only the small site under it walked.
TEST_F(State_OverworldWindowTest, EverySiteAndItsPictureTakeTheMouseAndTheKeysPointerAlike) {
  struct Box {
    double x, y, width, height;
  };
  struct Target {
    std::string what;
    int32_t site;
    Box box;
  };
  const struct {
    int32_t w, h;
  } sizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) {
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    auto map = mapAt(size.w, size.h);
    ASSERT_TRUE(map->_map && map->_map->pearls && map->_map->group_touch_hide && map->curr_pearl);
    const Ref<MapPearl> start = map->curr_pearl;
    // The keys' pointer keeps within the stage, a window's own in the game: the fixture's has
    // the window's size.
    stage->setStageSize(size.w, size.h);
    const auto& cam = KtG::camera;
    auto onScreen = [&](kite::KtSprite& s) {
      return Box{s.x - cam->scroll->x, s.y - cam->scroll->y, s.get_width(), s.get_height()};
    };
    std::vector<Target> targets;
    for (const auto& [id, p] : *map->_map->pearls)
      if (p && p->isVisible && !p->suppressed && p != start)
        targets.push_back({"site " + std::to_string(id), id, onScreen(*p)});
    const auto members = map->_map->group_touch_hide->get_members();
    ASSERT_TRUE(members);
    for (const auto& m : *members)
      if (m && m->visible) targets.push_back({"the roof", 2, onScreen(*m)});
    ASSERT_EQ(targets.back().what, "the roof") << at;
    const Box market = onScreen(*map->_map->pearls->at(2)), roof = targets.back().box;
    ASSERT_LT(roof.y + roof.height, market.y) << at << ": the roof stands clear of the market";

    auto walkedTo = [&](const Ref<MapPearl>& site) {
      for (int i = 0; i < 900 && (map->moveCounter != -1 || map->curr_pearl != site); ++i) step();
      return map->curr_pearl == site && map->moveCounter == -1;
    };
    for (const Target& t : targets)
      for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(at + " " + t.what + (byKeys ? " by the keys' pointer" : " by the mouse"));
        const double cx = t.box.x + t.box.width / 2, cy = t.box.y + t.box.height / 2;
        if (byKeys) {
          // From below the target, W until the pointer is on its middle, then Return (a
          // letter's key comes with its character, as the platform sends it).
          VEXILState::virtualMouse->setWindowPosition(cx, cy + 10 * map->drawScale);
          step();
          for (int i = 0; i < 100 && KtG::mouse->screenY > cy; ++i) {
            // Tapped, so the pointer goes at its first speed and stops near the middle.
            key("keyDown", 'W', 'w');
            step();
            key("keyUp", 'W', 'w');
            step();
          }
          ASSERT_NEAR(KtG::mouse->screenY, cy, 8 * map->drawScale);
          key("keyDown", 13);
          step();
          key("keyUp", 13);
        } else {
          clickAtWith(cx, cy, [this] { step(); });
        }
        const Ref<MapPearl> site = map->_map->pearls->at(t.site);
        EXPECT_TRUE(walkedTo(site)) << "at " << cx << "," << cy << " the hero stands on "
                                    << (map->curr_pearl ? map->curr_pearl->id : -1);
        EXPECT_FALSE(map->subState) << "nothing opened";
        // Back to the start by the mouse, for the next.
        const Box back = onScreen(*start);
        clickAtWith(back.x + back.width / 2, back.y + back.height / 2, [this] { step(); });
        ASSERT_TRUE(walkedTo(start));
        for (int i = 0; i < 30; ++i) step();
      }
    stop();
    std::filesystem::remove_all(appData());
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
