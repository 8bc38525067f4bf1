// tools/display-demo's party scene, run headless with its script: a point spent on the
// berserker's first skill, the axe equipped from the equipment panel, then Continue asks
// whether to keep the spent point and the script confirms it.
#include <gtest/gtest.h>

#include <string>

#include "DemoScene.h"

namespace {

TEST(PartySceneTest, TheScriptSpendsAPointEquipsAndConfirmsTheSkills) {
  const demoScene::Run run = demoScene::run(
      "party", 400, "blit", 800, 600, {"--script", "tools/display-demo/scripts/party.txt"});
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_NE(run.output.find("event click_levelupgem gem brak -\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("event click_button - - equip_item\n"), std::string::npos)
      << "the axe equipped\n" << run.output;
  EXPECT_NE(run.output.find("event confirm_skill_points - btn_yes -\n"), std::string::npos)
      << "the spent point's question, answered\n" << run.output;
}

}  // namespace
