/*
 * Checks the record that carries a battle's outcome to the rewards: its defaults, who owns the
 * lists it is given, how it counts hero statuses, and its text form. The last test writes a win
 * with pendingText() and reads it back with fromPendingText(), which returns nothing and fills in
 * a reason when the text is bad. The tests share no state beyond the small hero() helper.
 */
#include "vexil/data/RewardParameters.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Builds one entry of the status list. A null status leaves the key out altogether, so
// hero(Dynamic()) stands for an entry with no status.
Dynamic hero(Dynamic status) {
  auto m = Dynamic::map();
  m->set("id", "knight-ann");
  if (!status.isNull()) m->set("status", status);
  return Dynamic(m);
}

TEST(RewardParameters, Defaults) {
  auto p = make<RewardParameters>("level1", "easy", true, false, 10.5, 3, nullptr);
  EXPECT_EQ(p->list_rewards, nullptr);
  EXPECT_EQ(p->mcguffin, "mcguffin_mcguffin");
  EXPECT_EQ(p->statusStr, "");
  EXPECT_FALSE(p->exalted || p->bonus_battle || p->gameOver || p->unlockedNewGamePlus);
  EXPECT_EQ(p->max_wave_witnessed, 0);
  EXPECT_EQ(p->max_wave_defeated, 0);
  EXPECT_DOUBLE_EQ(p->xp, 10.5);
  // Passes every optional argument. The two wave counts differ (4 and 3), so swapping them would
  // show, and the flags are set on a lost battle to prove they are stored as given and not worked
  // out from the outcome.
  auto q = make<RewardParameters>("l", "hard", false, false, 0, 0, nullptr, true, 4, 3, true,
                                  "knight_ann", nullptr, "lost", true);
  EXPECT_TRUE(q->exalted && q->bonus_battle && q->unlockedNewGamePlus);
  EXPECT_EQ(q->max_wave_witnessed, 4);
  EXPECT_EQ(q->max_wave_defeated, 3);
  EXPECT_EQ(q->mcguffin, "knight_ann");
  EXPECT_EQ(q->statusStr, "lost");
}

// The constructor copies the list but shares the rewards in it: the gold reward pushed afterwards
// reaches the caller's list, not the record's.
TEST(RewardParameters, KeepsItsOwnRewardList) {
  auto rewards = std::make_shared<RewardParameters::Rewards>();
  auto xp = make<ScenarioReward>("xp", "10");
  rewards->push_back(xp);
  auto p = make<RewardParameters>("l", "easy", true, true, 0, 0, rewards);
  rewards->push_back(make<ScenarioReward>("gold", "1"));
  ASSERT_EQ(p->list_rewards->size(), 1u);
  // A second reference keeps the record's list alive past destroy(), which both empties the list
  // and lets go of it. Without it only the null pointer could be seen.
  auto held = p->list_rewards;
  p->basic_reward = xp;
  p->statusArray = Dynamic::array();
  p->destroy();
  EXPECT_TRUE(held->empty());
  EXPECT_EQ(rewards->size(), 2u) << "the caller's list is untouched";
  EXPECT_EQ(xp->value, "10") << "rewards are not destroyed";
  EXPECT_EQ(p->list_rewards, nullptr);
  EXPECT_EQ(p->basic_reward, nullptr);
  EXPECT_EQ(p->statusArray, nullptr);
  // A second destroy() has to cope with fields that are already null.
  p->destroy();
}

TEST(RewardParameters, CountMcguffins) {
  auto statuses = Dynamic::array({hero(0), hero(1), hero(2.0)});
  auto p = make<RewardParameters>("l", "easy", true, false, 0, 0, nullptr, false, 0, 0, false,
                                  std::nullopt, statuses);
  EXPECT_EQ(p->statusArray, statuses);
  // The argument is a lowest status, not an exact one: of 0, 1 and 2.0, two are at least 1, all
  // three are at least 0 and none reaches 3. The 2.0 shows that a fractional number type counts as
  // well.
  EXPECT_EQ(p->countMcguffins(1), 2);
  EXPECT_EQ(p->countMcguffins(0), 3);
  EXPECT_EQ(p->countMcguffins(3), 0);
  statuses->push_back(hero(Dynamic()));
  statuses->push_back(hero("2"));
  EXPECT_EQ(p->countMcguffins(0), 3) << "a missing or text status never counts";
  p->statusArray = Dynamic::array();
  EXPECT_EQ(p->countMcguffins(0), 0);
}

}  // namespace
// A win's pending record reads back as the results are made from it, a level id holding
// commas included; a record it does not write says which field stands in the way.
TEST(RewardParameters, APendingWinReadsBackAsWrittenAndABadOneSaysWhy) {
  // The level's comma is the point here. Split at every comma the text would have eleven pieces,
  // so the level stands last and takes the rest of the line.
  auto won = make<RewardParameters>("weir, upper", "easy", true, true, 12.5, 40, nullptr,
                                    std::nullopt, 5, 4, true, "keeper_wren", nullptr, "perfect+",
                                    true);
  std::string why;
  const auto back = RewardParameters::fromPendingText(won->pendingText(), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->level.value_or(""), "weir, upper");
  EXPECT_EQ(back->difficulty.value_or(""), "easy");
  EXPECT_TRUE(back->victory && back->perfect && back->bonus_battle && back->unlockedNewGamePlus);
  EXPECT_DOUBLE_EQ(back->xp, 12.5);
  EXPECT_DOUBLE_EQ(back->gold, 40);
  EXPECT_EQ(back->max_wave_witnessed, 5);
  EXPECT_EQ(back->max_wave_defeated, 4);
  EXPECT_EQ(back->statusStr, "perfect+");
  // The record read back keeps the very text it came from, equal to what the first record writes.
  EXPECT_EQ(back->pending, won->pendingText());

  // Each row breaks one thing, so the message can be matched word for word. An empty text counts
  // as one field, not none. "1e99" fails by its range, "NaN" must not slip through the range
  // check, and 1.5 is refused because waves are whole counts. The last two rows leave the grade
  // and the level empty.
  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"", "has 1 fields, not 10"},
      {"0,1,2", "has 3 fields, not 10"},
      {"2,0,0,0,1,1,0,pass,easy,ford", "gives the perfect as \"2\", not 0 or 1"},
      {"0,1e99,0,0,1,1,0,pass,easy,ford",
       "gives the experience as \"1e99\", not an amount from 0 to 1000000000"},
      {"0,0,-1,0,1,1,0,pass,easy,ford",
       "gives the scrap as \"-1\", not an amount from 0 to 1000000000"},
      {"0,0,NaN,0,1,1,0,pass,easy,ford",
       "gives the scrap as \"NaN\", not an amount from 0 to 1000000000"},
      {"0,0,0,0,1.5,1,0,pass,easy,ford",
       "gives the waves witnessed as \"1.5\", not a count from 0 to 1000000"},
      {"0,0,0,0,1,1,0,,easy,ford", "names no grade, difficulty or level"},
      {"0,0,0,0,1,1,0,pass,easy,", "names no grade, difficulty or level"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    // Cleared for each row, so a message left from the row before cannot satisfy the check.
    why.clear();
    EXPECT_FALSE(RewardParameters::fromPendingText(b.text, why));
    EXPECT_EQ(why, b.why);
  }
}

}  // namespace com::corvanta::vexil
