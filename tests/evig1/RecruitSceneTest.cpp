// tools/display-demo's recruit scene, run headless: its script rolls a name, picks a colour,
// hires and confirms, and the reward screen takes over with the recruit; a script of its own
// types the name through SDL text input instead. The panel's frame before the hire is checked
// against its reference picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "DemoScene.h"
#include "GoldenImage.h"

namespace {

TEST(RecruitSceneTest, TheScriptHiresARolledRecruit) {
  const demoScene::Run run = demoScene::run("recruit", 130, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.errors;
  const auto hired = demoScene::linesStartingWith(run.output, {"hired "});
  ASSERT_EQ(hired.size(), 1u) << run.output;
  EXPECT_EQ(hired[0].rfind(" berserker"), hired[0].size() - 10) << hired[0];
  const auto events = demoScene::linesStartingWith(run.output, {"event click_button"});
  const std::vector<std::string> clicks = {
      "event click_button recruit_rand_name_btn - recruit_rand_name",
      "event click_button recruit_hire_btn - recruit_hire_btn",
  };
  ASSERT_GE(events.size(), 2u) << run.output;
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2), clicks);
  EXPECT_FALSE(demoScene::linesStartingWith(run.output, {"event click_color_swatch_selecter"}).empty())
      << run.output;
  EXPECT_FALSE(demoScene::linesStartingWith(run.output, {"event confirm_popup - evtConfirmHire"}).empty())
      << run.output;
}

TEST(RecruitSceneTest, TheRecruitPanelBeforeTheHire) {
  const demoScene::Run run = demoScene::run("recruit", 50, "blit", 800, 600);
  ASSERT_TRUE(run.ok) << run.errors;
  ASSERT_TRUE(run.picture);
  EXPECT_TRUE(matchesGolden(*run.picture, "tests/data/recruit_scene.png"));
}

// A name typed through the desktop's text input is hired as the field shows it: as the saved
// party reads it back, each word with a capital and the rest lower-cased.
TEST(RecruitSceneTest, ANameTypedThroughTextInputIsHiredAsTheFieldShowsIt) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder temp("evig-recruit-typed");
  const fs::path script = temp / "script.txt";
  {
    std::ofstream out(script);
    // Choose the name by a click on it, clear the rolled name, type one, hire and confirm.
    out << "4 mouse_move 190 354\n5 mouse_down\n6 mouse_up\n";
    for (int i = 0; i < 12; ++i) out << (10 + 2 * i) << " key_down Backspace\n" << (11 + 2 * i) << " key_up Backspace\n";
    out << "40 text bRAMBLE\n"
           "60 mouse_move 560 500\n62 mouse_down\n64 mouse_up\n"
           "90 mouse_move 320 395\n92 mouse_down\n94 mouse_up\n";
  }
  const demoScene::Run run =
      demoScene::run("recruit", 130, "blit", 800, 600, {"--script", script.string()});
  ASSERT_TRUE(run.ok) << run.errors;
  EXPECT_EQ(demoScene::linesStartingWith(run.output, {"hired "}),
            std::vector<std::string>{"hired Bramble berserker"})
      << run.output;
}

}  // namespace
