// The campaign record's site queries over a small map index.
#include "vexil/progress/GameProgress.h"

#include <gtest/gtest.h>

#include "vexil/data/IndexData.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/util/StructIntIntPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class GameProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Main::OMNI;
    hub = make<OmniData>();
    // Its fields alone: the sites are put in by hand.
    hub->index = Ref<IndexData>(std::make_shared<IndexData>());
    hub->index->pearls = std::make_shared<IndexData::Pearls>();
    Main::OMNI = hub;
    progress = make<GameProgress>();
  }
  void TearDown() override { Main::OMNI = saved; }

  // A site offering casual and easy unless told otherwise.
  Ref<PearlData> add(const std::string& level, int32_t id, const std::string& type = "battle",
                     bool casual = true, bool optional = false) {
    auto p = make<PearlData>(level, level, 0.0, 0.0, id, std::nullopt, type);
    p->hasCasual = casual;
    p->optional = optional;
    hub->index->pearls->push_back(p);
    return p;
  }
  void pass(GameProgress::List<StructIntIntPair>& line, int32_t id, int32_t y = 1) {
    line.push_back(make<StructIntIntPair>(id, y));
  }

  Ref<OmniData> saved, hub;
  Ref<GameProgress> progress;
};

TEST_F(GameProgressTest, StartedSitesAreCountedOnce) {
  EXPECT_FALSE(progress->isPearlStarted("a"));
  progress->startedPearl("a");
  progress->startedPearl("a");
  EXPECT_TRUE(progress->isPearlStarted("a"));
  EXPECT_EQ(progress->pearlsStarted.size(), 1u);
}

TEST_F(GameProgressTest, ALevelIsBeatenAtItsEasiestOfferedDifficulty) {
  add("ford", 0);                              // casual and easy: passed on easy only
  add("mill", 1, "battle", false);             // easy alone: passed
  add("glade", 2, "sidequest", false);         // not a battle
  add("tower", 3, "battle", false, true);      // optional, passed
  add("keep", 4, "Battle", true);              // passed on casual
  pass(progress->pearlEasyProgress, 0);
  pass(progress->pearlEasyProgress, 1, 2);
  pass(progress->pearlEasyProgress, 2);
  pass(progress->pearlEasyProgress, 3);
  pass(progress->pearlCasualProgress, 4);
  pass(progress->pearlMedProgress, 9);
  const std::tuple<const char*, bool, bool> cases[] = {
      {"ford", true, false}, {"mill", true, true},  {"glade", true, false},
      {"tower", true, false}, {"tower", false, true}, {"keep", true, true},
      {"nowhere", true, false}};
  for (auto [level, skip, beaten] : cases)
    EXPECT_EQ(progress->checkLevelBeaten(level, skip), beaten) << level << " " << skip;

  auto point = progress->checkGameBeatenProgress();
  EXPECT_EQ(point->x, 2) << "mill and keep";
  EXPECT_EQ(point->y, 3) << "ford, mill and keep: optional sites and side quests do not count";
  EXPECT_EQ(progress->getPearlProgress(9, "med"), progress->getPearlProgress(9, "medium"));
  EXPECT_EQ(progress->getPearlProgress(0, "normal"), nullptr);
}

TEST_F(GameProgressTest, NoSitesIsNothingBeatenOfNothing) {
  auto point = progress->checkGameBeatenProgress();
  EXPECT_EQ(point->x, 0);
  EXPECT_EQ(point->y, 0);
  hub->index = nullptr;
  EXPECT_FALSE(progress->checkLevelBeaten("ford"));
}

}  // namespace
}  // namespace com::corvanta::vexil
