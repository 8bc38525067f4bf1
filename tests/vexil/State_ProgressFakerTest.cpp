// The progress faker over the small map index: each visit raises the site's result one step
// at the chosen difficulty and every easier one, then asks for a new transition hub.
#include "vexil/screens/State_ProgressFaker.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vexil/GameProgressFixture.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// Drives the faker by hand: a visit builds the screen and calls its create directly, so the engine
// never switches to it, and the tests then read what it wrote. The hub holds the same GameProgress
// object as the fixture's field, so whatever the faker records through the hub shows up there.
class State_ProgressFakerTest : public test::GameProgressFixture {
 protected:
  void SetUp() override {
    GameProgressFixture::SetUp();
    // A plain state runs for one frame first, so that visit finds a running game to take the
    // requested state from.
    start(&kite::KtState::staticClass());
    frame(17);
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
  }

  // Runs one visit; true when it asked for a transition hub without a hand-over.
  bool visit(const std::string& level, const std::string& difficulty) {
    auto faker = make<State_ProgressFaker>(level, difficulty);
    faker->create();
    // This is a reference to the game's own field, so setting it to null below cancels the switch
    // and the next visit cannot mistake an old request for its own.
    auto& requested = kite::KtG::game->_requestedState;
    auto next = cast<State_Transition>(requested);
    requested = nullptr;  // never built: the hub's routing is tested on its own
    return next && !next->_pearlData && !next->_rewardData;
  }

  // ford's result at each difficulty, casual to hard; -1 for none.
  std::vector<int32_t> fordResults() {
    std::vector<int32_t> out;
    for (const char* d : {"casual", "easy", "medium", "hard"}) {
      // The 0 is ford's index, the same one the pairs below are made with. A null answer means
      // that difficulty has no entry, which differs from an entry holding 0.
      auto r = progress->getPearlProgress(0, d);
      out.push_back(r ? r->y : -1);
    }
    return out;
  }

  Ref<GameProgress> progress;
};

TEST_F(State_ProgressFakerTest, FakingAtHardRaisesEveryDifficultyAStepAVisit) {
  // One row for each visit: no entry becomes 1, 1 becomes 2, and the third visit stays at 2.
  const std::vector<std::vector<int32_t>> after = {{1, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 2, 2}};
  for (const auto& expected : after) {
    EXPECT_TRUE(visit("ford", "hard"));
    EXPECT_EQ(fordResults(), expected);
  }
  // Three visits leave one started name and one hard entry, so a repeat changes the existing pair
  // instead of adding another.
  EXPECT_EQ(progress->pearlsStarted, (std::vector<std::string>{"ford"}));
  EXPECT_EQ(progress->pearlHardProgress.size(), 1u);
}

TEST_F(State_ProgressFakerTest, EasierDifficultiesAreOverwrittenAndHarderOnesUntouched) {
  const struct {
    const char* difficulty;
    // Results run from casual to hard, with -1 for no entry. In the medium row the missing result
    // becomes 1, that 1 replaces the 2s at casual and easy, and hard keeps its own 1.
    std::vector<int32_t> before, after;
  } cases[] = {
      {"casual", {2, -1, -1, -1}, {2, -1, -1, -1}},  // perfect stays perfect
      {"easy", {2, -1, -1, -1}, {1, 1, -1, -1}},     // casual lowered to easy's new status
      {"medium", {2, 2, -1, 1}, {1, 1, 1, 1}},
      {"easy", {-1, 1, 0, 2}, {2, 2, 0, 2}},
  };
  for (const auto& c : cases) {
    // One progress object serves all the rows, so the four lists are emptied before a row's
    // starting results go in.
    for (auto* line : {&progress->pearlCasualProgress, &progress->pearlEasyProgress,
                       &progress->pearlMedProgress, &progress->pearlHardProgress})
      line->clear();
    const char* names[] = {"casual", "easy", "medium", "hard"};
    for (size_t i = 0; i < 4; ++i)
      if (c.before[i] >= 0)
        progress->resultList(names[i])->push_back(make<StructIntIntPair>(0, c.before[i]));
    EXPECT_TRUE(visit("ford", c.difficulty));
    EXPECT_EQ(fordResults(), c.after) << c.difficulty;
  }
}

TEST_F(State_ProgressFakerTest, ATownIsOnlyMarkedEnteredAndAMisnamedSiteRecordsNothing) {
  EXPECT_TRUE(visit("mill", "easy"));
  EXPECT_EQ(progress->townsStarted, (std::vector<std::string>{"mill"}));
  EXPECT_TRUE(progress->pearlEasyProgress.empty());
  EXPECT_TRUE(progress->pearlsStarted.empty());

  EXPECT_TRUE(visit("glade", "med")) << "a side quest is faked as a battle";
  EXPECT_EQ(progress->getPearlStatus("glade", "med"), enums::PearlStatus::Passed);
  EXPECT_TRUE(progress->pearlCasualProgress.empty()) << "\"med\" carries nothing down";

  // An unknown site, wrong capitals in either name, an unlisted difficulty and an empty one must
  // leave the record as the glade visit left it.
  const std::pair<const char*, const char*> misnamed[] = {
      {"nowhere", "easy"}, {"Ford", "easy"}, {"ford", "special"}, {"ford", "Easy"}, {"ford", ""}};
  for (auto [level, diff] : misnamed) {
    EXPECT_TRUE(visit(level, diff)) << "still back to the hub: " << level << " " << diff;
    EXPECT_TRUE(progress->pearlEasyProgress.empty()) << level << " " << diff;
    EXPECT_EQ(progress->pearlsStarted, (std::vector<std::string>{"glade"}));
  }
  EXPECT_EQ(progress->townsStarted.size(), 1u);
}

TEST_F(State_ProgressFakerTest, ItChangesThePassInPlay) {
  auto plus = make<GameProgress>();
  // With PLAY_PLUS on, the plus record takes both the easy step and the casual one carried down,
  // and the normal record stays empty.
  hub->gameProgress_plus = plus;
  hub->PLAY_PLUS = true;
  EXPECT_TRUE(visit("ford", "easy"));
  EXPECT_TRUE(progress->pearlEasyProgress.empty());
  EXPECT_TRUE(plus->isPearlComplete("ford", "easy"));
  EXPECT_TRUE(plus->isPearlComplete("ford", "casual"));
}

}  // namespace
}  // namespace com::corvanta::vexil
