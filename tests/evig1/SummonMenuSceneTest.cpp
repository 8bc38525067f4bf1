// The battle screen scene's script clicks the archers' tab and then the second archer's button
// with SDL mouse events: the screen hears one tab click and one "select_character" with that
// hero, and the menu shows the class, the selection frame and her card.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"
#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace {

size_t count(const std::string& text, const std::string& line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST(SummonMenuSceneTest, TheScriptedClicksPickTheArchersAndMaren) {
  const demoScene::Run run = demoScene::run("battle-screen", 120, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.output << run.errors;
  EXPECT_EQ(count(run.output, "event tab_menu_click char_tab_menu 1 archer\n"), 1u) << run.output;
  EXPECT_EQ(count(run.output, "event select_character "), 1u) << run.output;
  EXPECT_EQ(count(run.output, "event select_character battle_character_menu bow2 -\n"), 1u)
      << run.output;
  ASSERT_TRUE(run.picture);
  // The menu down the right-hand side beside the map, with the class shown and Maren's card up.
  auto menu = vellum::core::make<vellum::display::BitmapData>(160, 384, false, 0xFF000000u);
  menu->copyPixels(*run.picture, vellum::geom::Rectangle(640, 40, 160, 384),
                   vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*menu, "tests/data/ui_battle_character_menu.png"));
}

}  // namespace
