// tools/display-demo's shop scene, run headless: its script buys an axe, sells it and upgrades
// a helm through the town's shop, and its last frame shows the next upgrade on offer.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ShopSceneTest, ScriptedClicksBuySellAndUpgrade) {
  const demoScene::Run run = demoScene::run("shop", 260, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(occurrences(run.output, "event click_button btn_buy - shop_btn_buy\n"), 3u) << run.output;
  EXPECT_NE(run.output.find("event click_button sell_tab - shop_sell_tab\n"), std::string::npos);
  EXPECT_NE(run.output.find("event click_button btn_item_1 - item_1\n"), std::string::npos);
  ASSERT_TRUE(run.picture);
  EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/shop_scene.png"));
}

}  // namespace
