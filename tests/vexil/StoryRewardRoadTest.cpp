// Story rewards and slot values the game cannot play, met on the game's own start-up and
// data: a story whose first step names a hero no story hero definition has, or teaches a spell
// without base data, and a slot holding a pending money reward whose amount does not read. Each
// reaches the world map with one line on standard error naming the reward and its file, and
// the slot's reward, booked as got, is not met again. A slot's hero at level 0 plays at 1.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "vexil/StartUpFixture.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_YouGot.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;

class StoryRewardRoadTest : public testing::StartUpFixture {
 protected:
  // The stock story with one text replaced, served in place of its file.
  void story(const std::string& from, const std::string& to) {
    std::string text = read(std::string(EV_SOURCE_DIR) + "/assets/xml/game_progression.xml");
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    library->entries["assets/xml/game_progression.xml"] = {
        "TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  // From the title to slot 1's play on the save screen.
  void playSlotOne() {
    ASSERT_GE(stepUntil<State_Title>(), 0);
    step();
    press(KtG::get_state(), "saves");
    ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
    press(KtG::get_state(), "play", 1);
  }
  // The lines of standard error that name a reward.
  static std::vector<std::string> rewardLines(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
      if (line.find("reward") != std::string::npos || line.find("the action") != std::string::npos)
        out.push_back(line);
    return out;
  }
  // A new game in slot 1 from a fresh start, its keeper named, on to the world map.
  void newGameOnTheMap() {
    haveLocale();
    run({"-window", "800x600"});
    playSlotOne();
    ASSERT_GE(chooseDefaultNewGame(), 0);
    ASSERT_GE(acceptNaming(), 0);
    ASSERT_GE(untilWorldMap(), 0);
  }
  // Whether a reward screen came on the way to the world map.
  bool sawYouGot = false;
  int untilWorldMap(int limit = 900) {
    for (int i = 0; i < limit; ++i) {
      if (cast<State_YouGot>(KtG::get_state())) sawYouGot = true;
      if (cast<State_Overworld>(KtG::get_state())) return stepUntilSettled<State_Overworld>();
      step();
    }
    return -1;
  }
};

TEST_F(StoryRewardRoadTest, ANewGameWhoseStoryNamesAnUnknownHeroReachesTheWorldMap) {
  story("<action type=\"name_hero\" value=\"mcguffin\"/>",
        "<action type=\"name_hero\" value=\"Nobody\"/>");
  haveLocale();
  run({"-window", "800x600"});
  ::testing::internal::CaptureStderr();
  playSlotOne();
  ASSERT_GE(chooseDefaultNewGame(), 0);
  const int reached = untilWorldMap();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_GE(reached, 0) << "held on " << KtG::get_state()->getClass().simpleName() << "\n" << err;
  EXPECT_FALSE(sawYouGot);
  EXPECT_EQ(rewardLines(err),
            std::vector<std::string>{"assets/xml/game_progression.xml: the action name_hero "
                                     "\"nobody\" names no story hero; it is passed over"});
  EXPECT_TRUE(OmniData::OMNI->get_currGameProgress()->list_yougot_started.empty());
}

TEST_F(StoryRewardRoadTest, ANewGameWhoseStoryTeachesASpellWithoutDataReachesTheWorldMap) {
  story("<action type=\"name_hero\" value=\"mcguffin\"/>",
        "<action type=\"name_hero\" value=\"mcguffin\"/>"
        "<action type=\"learn_spell\" value=\"no_such_spell\"/>");
  haveLocale();
  run({"-window", "800x600"});
  ::testing::internal::CaptureStderr();
  playSlotOne();
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  const int reached = untilWorldMap();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_GE(reached, 0) << "held on " << KtG::get_state()->getClass().simpleName() << "\n" << err;
  EXPECT_EQ(rewardLines(err),
            std::vector<std::string>{"assets/xml/game_progression.xml: the action learn_spell "
                                     "\"no_such_spell\" names no spell; it is passed over"});
  EXPECT_TRUE(OmniData::OMNI->get_currGameProgress()->list_yougot_started.empty());
}

// A pending reward the slot holds and the game cannot show (money of no amount, a battle's
// win in a record the battle does not write or of a battle the game lacks) is booked as got
// with a line naming the slot, once, and the play goes on to the map.
TEST_F(StoryRewardRoadTest, ASlotsPendingRewardThatDoesNotReadIsBookedOnceAndThePlayGoesOn) {
  ASSERT_NO_FATAL_FAILURE(newGameOnTheMap());
  const struct {
    const char* kind;
    const char* value;
    const char* line;
  } rows[] = {
      {"money", "abc", "the pending reward money \"abc\" gives no amount of 1 or more"},
      {"battle", "0,1,2", "the pending reward battle \"0,1,2\" has 3 fields, not 10"},
      {"battle", "0,5,7,0,3,3,0,pass,easy,no_such_level",
       "the pending reward battle \"0,5,7,0,3,3,0,pass,easy,no_such_level\" names no battle "
       "\"no_such_level\" the game has"},
      {"battle", "0,1e99,7,0,3,3,0,pass,easy,harrow_ford",
       "the pending reward battle \"0,1e99,7,0,3,3,0,pass,easy,harrow_ford\" gives the "
       "experience as \"1e99\", not an amount from 0 to 1000000000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    stop();
    const std::string file = saves() + "SAVE_SLOT_1.evg";
    std::string slot = read(file);
    // The first pass's list of pending rewards, empty after the naming and after each row.
    const size_t at = slot.find("<you_gots");
    ASSERT_NE(at, std::string::npos) << slot;
    const size_t end = slot.find("/>", at);
    ASSERT_EQ(slot.find('>', at), end + 1) << "an empty list";
    slot.replace(at, end + 2 - at,
                 std::string("<you_gots><you_got a=\"") + row.kind + "\" b=\"" + row.value +
                     "\" pending=\"true\"/></you_gots>");
    write(file, slot);

    for (int again = 0; again < 2; ++again) {
      if (again) stop();
      run({"-window", "800x600"});
      ::testing::internal::CaptureStderr();
      playSlotOne();
      sawYouGot = false;
      const int reached = untilWorldMap();
      const std::string err = ::testing::internal::GetCapturedStderr();
      ASSERT_GE(reached, 0) << "held on " << KtG::get_state()->getClass().simpleName() << "\n"
                            << err;
      EXPECT_FALSE(sawYouGot);
      if (!again) {
        const std::vector<std::string> lines = rewardLines(err);
        ASSERT_EQ(lines.size(), 1u) << err;
        EXPECT_NE(lines[0].find(std::string("SAVE_SLOT_1.evg: ") + row.line +
                                "; it is booked as got"),
                  std::string::npos)
            << lines[0];
      } else {
        EXPECT_TRUE(rewardLines(err).empty()) << "booked and kept: " << err;
      }
      EXPECT_TRUE(OmniData::OMNI->get_currGameProgress()->list_yougot_started.empty());
    }
  }
}

TEST_F(StoryRewardRoadTest, ASlotsHeroAtLevelZeroIsPlayedAtLevelOneWithATraceLine) {
  ASSERT_NO_FATAL_FAILURE(newGameOnTheMap());
  const std::string handle = OmniData::OMNI->party_data->_mcguffin->get_handle();
  stop();

  const std::string file = saves() + "SAVE_SLOT_1.evg";
  std::string slot = read(file);
  const size_t hero = slot.find("<class_entry value=\"mcguffin\"");
  ASSERT_NE(hero, std::string::npos) << slot;
  const size_t level = slot.find("level=\"", slot.find("<info", hero));
  ASSERT_NE(level, std::string::npos) << slot;
  slot.replace(level, slot.find('"', level + 7) + 1 - level, "level=\"0\"");
  write(file, slot);

  traces.clear();
  run({"-window", "800x600"});
  playSlotOne();
  ASSERT_GE(untilWorldMap(), 0);
  EXPECT_EQ(OmniData::OMNI->party_data->_mcguffin->_level, 1);
  int lines = 0;
  for (const auto& t : traces)
    lines += t.find("SAVE_SLOT_1.evg: the mcguffin \"" + handle +
                    "\" has level 0; it is read as level 1") != std::string::npos;
  EXPECT_GE(lines, 1) << "the slot is read by the save screen and by the play";
}

}  // namespace
}  // namespace com::corvanta::vexil
