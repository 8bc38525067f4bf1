// The map preview's readers of a battle map: bosses and allies, and a difficulty's waves
// with their start times, over small maps written in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/battle/MapPreviewXml.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/Factory_Enemy.h"

namespace com::corvanta::vexil::test {
namespace {

// The maps go in as text under the one id "m", and some tests write it twice, so their second
// reading holds only if the readers take the text anew on each call.
class UUMapPreviewTest : public BattleModelFixture {
 protected:
  // Assigning through operator[] replaces an entry that is already there, which lets one test read
  // several versions of a map. The id comes without folder or ending; both are added here.
  void put(const std::string& id, const std::string& xml) {
    library->entries["assets/maps/" + id + ".xml"] = {"TEXT",
                                                      std::vector<uint8_t>(xml.begin(), xml.end()), ""};
  }
  // The rate passes through std::to_string, which writes six decimals, so 0.5 becomes "0.500000".
  // The text in "more" goes in unescaped after loc, so it has to begin with a blank and hold whole
  // attributes.
  static std::string wave(const std::string& type, int count, int level, double rate, int wait,
                          const std::string& more = "", const std::string& loc = "a") {
    return "<wave type=\"" + type + "\" count=\"" + std::to_string(count) + "\" level=\"" +
           std::to_string(level) + "\" rate=\"" + std::to_string(rate) + "\" wait=\"" +
           std::to_string(wait) + "\" loc=\"" + loc + "\"" + more + "/>";
  }
  // The levels serve as labels: competing lists in a map carry different ones, so the numbers tell
  // which list was picked. A result without a value counts as a failure here, which keeps it apart
  // from an empty list.
  std::vector<int32_t> levels(const std::string& difficulty) {
    std::vector<int32_t> out;
    auto waves = MapPreviewXml::bakeWaveXml("m", difficulty);
    EXPECT_TRUE(waves.has_value());
    if (waves)
      for (const auto& w : *waves) out.push_back(w->level);
    return out;
  }
};

TEST_F(UUMapPreviewTest, TheLastMatchingWavesElementIsChosenAndAliasesFold) {
  // Levels 1 to 6 occur once each, so {3, 4} can only be the second "hard" list; joining all
  // matching lists would give {1, 3, 4}.
  put("m", "<data>"
           "<waves diff='Hard'>" + wave("mire_rat", 1, 1, 1, 0) + "</waves>"
           "<waves diff='normal'>" + wave("mire_rat", 1, 2, 1, 0) + "</waves>"
           "<waves diff='HARD'>" + wave("mire_rat", 1, 3, 1, 0) + wave("mire_rat", 1, 4, 1, 0) +
           "</waves>"
           "<waves diff='e'>" + wave("mire_rat", 1, 5, 1, 0) + "</waves>"
           "<waves>" + wave("mire_rat", 1, 6, 1, 0) + "</waves>"
           "</data>");
  const struct {
    const char* difficulty;
    std::vector<int32_t> levels;
  } cases[] = {
      {"hard", {3, 4}},    // the second "hard" list, its diff upper case
      {"medium", {2}},     // "normal" is medium
      {"easy", {5}},       // "e" is easy
      {"unknown", {6}},    // the last list whatever its diff (here none)
      {"casual", {5}},     // the easy list, as the casual battle plays it
      {"special", {}},     // no list: empty
  };
  for (const auto& c : cases) EXPECT_EQ(levels(c.difficulty), c.levels) << c.difficulty;
}

TEST_F(UUMapPreviewTest, StartTimesCountTheSpawningOnTheTimelineButNotOnTheDisplay) {
  // On the timeline a wave starts after the start, the spawning and the wait of the one before: 2,
  // then 2 + (3 - 1) / 1 + 5 = 9, then 9 + 0 + 3 = 12. The display leaves the spawning out: 2,
  // then 2 + 5 = 7, then 7 + 3 = 10.
  put("m", "<data><waves diff='easy' first_wait='2'>" + wave("mire_rat", 3, 1, 1, 5) +
               wave("mire_rat", 1, 1, 1, 3) + wave("bog_hulk", 2, 2, 0.5, 0, " phase='On2,Off1'") +
               "</waves></data>");
  auto waves = MapPreviewXml::bakeWaveXml("m", "easy");
  ASSERT_TRUE(waves && waves->size() == 3);
  const double timeline[] = {2, 9, 12}, display[] = {2, 7, 10};
  for (size_t i = 0; i < 3; ++i) {
    // Exact comparison of doubles works because the times are small whole numbers and the rates 1
    // and 0.5 have exact binary forms.
    EXPECT_EQ((*waves)[i]->timeline_time, timeline[i]) << i;
    EXPECT_EQ((*waves)[i]->display_time, display[i]) << i;
    EXPECT_EQ((*waves)[i]->difficulty, "unknown") << "not the one asked for";
    EXPECT_FALSE((*waves)[i]->isInfinite);
  }
  EXPECT_EQ((*waves)[2]->type, "bog_hulk");
  // Two enemies at a rate of 0.5 have one gap of 1 / 0.5 = 2 between them. The first enemy costs
  // no time, which is why a wave with a count of 1 adds nothing to the timeline.
  EXPECT_EQ((*waves)[2]->spawning_time, 2) << "(count - 1) / rate";
  EXPECT_EQ((*waves)[2]->phase_pattern, "on2,off1") << "lowered";
  EXPECT_EQ(*(*waves)[0]->start_loc_str, std::vector<std::string>{"a"});
}

TEST_F(UUMapPreviewTest, EndlessListsMarkEveryWaveAndLocationsSplitAtEveryComma) {
  // The mark is written in upper case to show that its case does not matter.
  put("m", "<data><waves diff='easy' infinite='TRUE'>" +
               wave("Mire_Rat", 2, 1, 1, 0, "", "A,,b") +
               wave("mire_rat", 1, 1, 1, 0) + "</waves></data>");
  auto waves = MapPreviewXml::bakeWaveXml("m", "easy");
  ASSERT_TRUE(waves && waves->size() == 2);
  for (const auto& w : *waves) EXPECT_TRUE(w->isInfinite);
  EXPECT_EQ((*waves)[0]->type, "mire_rat") << "lowered";
  // The empty piece between the two commas is kept, so a location's index still matches its place
  // in the text.
  EXPECT_EQ(*(*waves)[0]->start_loc_str, (std::vector<std::string>{"a", "", "b"}));
  // A chosen list without waves is empty.
  put("m", "<data><waves diff='easy' first_wait='x'/></data>");
  // A first_wait that is no number raises nothing when the list has no wave to start.
  EXPECT_TRUE(MapPreviewXml::bakeWaveXml("m", "easy")->empty());
}

TEST_F(UUMapPreviewTest, InThePlusPassTheLoweredTypeGetsItsSecondPassForm) {
  // The second pass's form of the rat, as a plus table would name it.
  auto plusRat = hub->factory_enemy->getEnemyParams("mire_rat", true, false);
  ASSERT_NE(plusRat, nullptr);
  // The map says "Mire_Rat", so this name is reached in two steps: lowered to "mire_rat", then
  // exchanged for the second-pass form.
  plusRat->name = "mire_rat_plus";
  hub->list_enemies->push_back(plusRat);
  put("m", "<data><waves diff='easy'>" + wave("Mire_Rat", 1, 1, 1, 0) + "</waves></data>");
  // The flag goes off again before the assertions, because a failing ASSERT leaves the test at
  // once and would keep it set.
  hub->PLAY_PLUS = true;
  auto waves = MapPreviewXml::bakeWaveXml("m", "easy");
  hub->PLAY_PLUS = false;
  ASSERT_TRUE(waves && waves->size() == 1);
  EXPECT_EQ((*waves)[0]->type, "mire_rat_plus");
}

TEST_F(UUMapPreviewTest, BossesAndAlliesOfTheFirstTilesElementInOrder) {
  // Bosses and allies are mixed to show that each kind keeps its own document order. Gathering
  // from both tiles elements would give three bosses.
  put("m", "<data><tiles><boss name='b1'/><ally name='a1'/><boss name='b2'/></tiles>"
           "<tiles><boss name='later'/></tiles></data>");
  auto found = MapPreviewXml::getAllyBossXML("m");
  ASSERT_TRUE(found);
  ASSERT_EQ(found->bosses.size(), 2u);
  EXPECT_EQ(found->bosses[0].attribute("name"), "b1");
  EXPECT_EQ(found->bosses[1].attribute("name"), "b2");
  ASSERT_EQ(found->allies.size(), 1u);
  EXPECT_EQ(found->allies[0].attribute("name"), "a1");
  put("m", "<data><waves/></data>");
  found = MapPreviewXml::getAllyBossXML("m");
  ASSERT_TRUE(found) << "a map without tiles has empty lists";
  EXPECT_TRUE(found->bosses.empty() && found->allies.empty());
}

TEST_F(UUMapPreviewTest, AMissingMapGivesNothingAndBadOnesNameTheFile) {
  // A map that does not exist is an empty result; errors are kept for maps that exist but cannot
  // be used.
  EXPECT_FALSE(MapPreviewXml::getAllyBossXML("no_such_map"));
  EXPECT_FALSE(MapPreviewXml::bakeWaveXml("no_such_map", "easy"));
  // Turns a raised Error into its text. Without one the answer is "no error", which contains none
  // of the pieces searched for, so find gives npos and the check fails.
  auto failure = [](auto&& call) {
    try {
      call();
    } catch (const vellum::core::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  put("m", "<data><waves diff='easy'>" + wave("nobody", 1, 1, 1, 0) + "</waves></data>");
  EXPECT_NE(
      failure([] { MapPreviewXml::bakeWaveXml("m", "easy"); }).find("assets/maps/m.xml: wave 1"),
      std::string::npos);
  // Without a rate attribute the rate is 0, and (2 - 1) / 0 is no finite spawning time.
  put("m", "<data><waves diff='easy'><wave type='mire_rat' count='2'/></waves></data>");
  EXPECT_NE(failure([] { MapPreviewXml::bakeWaveXml("m", "easy"); }).find("assets/maps/m.xml"),
            std::string::npos)
      << "a rate of 0";
  put("m", "<data><tiles><boss>");
  EXPECT_NE(failure([] { MapPreviewXml::getAllyBossXML("m"); }).find("assets/maps/m.xml"),
            std::string::npos);
  std::string many = "<data><tiles>";
  // One more than the limit of 4096. The same map serves both readers, since each looks at its own
  // part.
  for (int i = 0; i < 4097; ++i) many += "<ally/>";
  put("m", many + "</tiles><waves diff='easy'>" +
               [] {
                 std::string w;
                 for (int i = 0; i < 4097; ++i) w += "<wave/>";
                 return w;
               }() +
               "</waves></data>");
  EXPECT_NE(failure([] {
              MapPreviewXml::getAllyBossXML("m");
            }).find("assets/maps/m.xml: more than 4096 ally"),
            std::string::npos);
  // These waves have no type either, yet the message is about their number, so the count is
  // reported ahead of any problem in a single wave.
  EXPECT_NE(failure([] { MapPreviewXml::bakeWaveXml("m", "easy"); }).find("more than 4096 wave"),
            std::string::npos);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
