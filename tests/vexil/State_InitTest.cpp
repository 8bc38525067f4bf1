#include "vexil/State_Init.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "vellum/core/Error.h"
#include "vexil/DataLoader.h"
#include "vexil/LexiconEx.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/OptionsData.h"
#include "vexil/UserFoldersFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

class State_InitTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    oldAutoPause = kite::KtG::autoPause;
  }
  void TearDown() override {
    kite::KtG::autoPause = oldAutoPause;
    UserFoldersFixture::TearDown();
  }
  bool oldAutoPause = true;
};

TEST_F(State_InitTest, TheTasksRunOneAFrameAndFillTheHub) {
  auto state = make<State_Init>();
  state->create();
  ASSERT_TRUE(state->_omni);
  EXPECT_NE(state->_omni, hub);
  EXPECT_EQ(Main::OMNI, state->_omni);
  EXPECT_FALSE(state->_omni->QUICK_BATTLE_ON);
  std::vector<std::string> names;
  for (const auto& t : state->tasks()) names.push_back(t.first);
  EXPECT_EQ(names, (std::vector<std::string>{"_initOS", "_readSavePath", "_readLocale",
                                              "_readOptions", "_readIndex", "_loadData",
                                              "_initAchievements"}));
  auto omni = state->_omni;
  state->update(1.0 / 60);
  EXPECT_EQ(omni->current_os, "linux");
  EXPECT_FALSE(omni->paths);
  state->update(1.0 / 60);
  ASSERT_TRUE(omni->paths);
  EXPECT_EQ(omni->paths->getString("save"), appData() + "/saves/");
  EXPECT_EQ(omni->paths->getString("mods"), appData() + "/mods");
  state->update(1.0 / 60);
  ASSERT_TRUE(omni->LOCALE_DATA);
  EXPECT_EQ(omni->LOCALE_DATA->get_locale(), "en-US");
  state->update(1.0 / 60);
  ASSERT_TRUE(omni->options);
  EXPECT_EQ(omni->options->getString("video.graphics.sprites"), "");
  state->update(1.0 / 60);
  EXPECT_FALSE(omni->list_tips);
  state->update(1.0 / 60);
  ASSERT_TRUE(omni->list_tips);
  EXPECT_TRUE(omni->GRAPHICS);
  EXPECT_TRUE(omni->journalData);
  EXPECT_EQ(state->_dataLoader->omni, nullptr);
  EXPECT_FALSE(state->tasksDone());
  state->update(1.0 / 60);
  EXPECT_TRUE(omni->achievementChecker);
  EXPECT_TRUE(state->tasksDone());
  state->update(1.0 / 60);
}

TEST_F(State_InitTest, AnErrorOfATaskNamesItsFileAndIsNotCaught) {
  auto state = make<State_Init>();
  state->create();
  addText("assets/xml/tips.xml", "<tips><tip></tips>");
  try {
    for (int i = 0; i < 10; ++i) state->update(1.0 / 60);
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(e.message().find("assets/xml/tips.xml"), std::string::npos) << e.message();
  }
  EXPECT_FALSE(state->tasksDone());
  EXPECT_FALSE(state->_omni->achievementChecker);
}

TEST(State_Init, SystemNames) {
  EXPECT_EQ(State_Init::osName("Windows"), "win");
  EXPECT_EQ(State_Init::osName("Mac OS X"), "mac");
  EXPECT_EQ(State_Init::osName("Linux"), "linux");
  EXPECT_EQ(State_Init::osName("FreeBSD"), "linux");
}

}  // namespace
}  // namespace com::corvanta::vexil
