// The world map at every window size the video page offers: the bar along the window's bottom
// edge and across its width, the sound toggles inside it, and the map's far edge on the
// window's with no strip of black past the terrain nor a row of it below the bar; a picture of
// the bar's right end per size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vexil/StartUpFixture.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/ui/WorldMap.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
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

}  // namespace
}  // namespace com::corvanta::vexil
