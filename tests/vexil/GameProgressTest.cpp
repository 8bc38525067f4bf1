// The campaign record over a small map index (sites 0, 2 and 5) and a two-line progression
// table: plot lines, story lists, features and triggers, campaign results and site results.
#include "vexil/progress/GameProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vexil/GameProgressFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/PearlData.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using enums::PearlStatus;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using Texts = std::vector<std::string>;

// Sites are named by level id and stored by index: ford is 0, mill is 2 and glade is 5. Result
// lists hold pairs of site index and y, where 0 is no result, 1 a pass and 2 a perfect one. The
// tests set site type, offered difficulties and the optional flag themselves, because the counting
// queries depend on them.
class GameProgressTest : public test::GameProgressFixture {
 protected:
  void SetUp() override {
    GameProgressFixture::SetUp();
    // The constructor reads the progression table, so the record is made after the base set-up. A
    // test that changes the table later must make another record or call fillPlotVectors to see
    // the change.
    progress = make<GameProgress>();
  }

  // Sets which difficulties a site offers: c(asual), e(asy), m(edium), h(ard).
  void offers(const Ref<PearlData>& p, const std::string& set) {
    // All four flags are written on each call, so a letter left out withdraws that difficulty and
    // an empty set offers none. Tests call this again on the same site to change what it offers.
    p->hasCasual = set.find('c') != std::string::npos;
    p->hasEasy = set.find('e') != std::string::npos;
    p->hasMed = set.find('m') != std::string::npos;
    p->hasHard = set.find('h') != std::string::npos;
  }
  // Appends straight to a list, past the checks and replacement in setPearlProgress. That lets a
  // test store a result for a difficulty the site does not offer, or a y of 0. A second call for
  // the same id adds a second entry.
  void result(GameProgress::List<StructIntIntPair>& line, int32_t id, int32_t y) {
    line.push_back(make<StructIntIntPair>(id, y));
  }

  Ref<GameProgress> progress;
};

// --- the record and its plot lines

TEST_F(GameProgressTest, ANewRecordHasItsPlotLinesAtTheirFirstElementAndTheClocksTime) {
  // The time is read in the constructor, so the record under test is made after the clock is set;
  // the one from SetUp is too early. The last three digits show that milliseconds are kept and not
  // rounded to seconds.
  GameProgress::setClock([] { return int64_t{1'767'225'600'123}; });
  auto fresh = make<GameProgress>();
  EXPECT_EQ(fresh->plotLines, (Texts{"main", "side"}));
  EXPECT_EQ(fresh->plotProgressions, (Texts{"start", "ask"}));
  EXPECT_EQ(fresh->ignoreList, (std::vector<bool>{false, false}));
  EXPECT_EQ(fresh->timeLastSaved, 1'767'225'600'123);
  EXPECT_EQ(fresh->secPlayed, 0);
  EXPECT_EQ(fresh->currPos, 0);
  EXPECT_EQ(fresh->toString(), "");

  // The clock is static and would stay in force for records made later, so it is put back here. A
  // null clock means the system's time, which the rest of the test checks.
  GameProgress::setClock(nullptr);
  const auto ms = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The time is bracketed by a reading before and one after, so no tolerance is needed. A value in
  // seconds would be about a thousandth of the lower bound and fail.
  const int64_t before = ms();
  auto system = make<GameProgress>();
  EXPECT_GE(system->timeLastSaved, before) << "milliseconds since 1970, not seconds";
  EXPECT_LE(system->timeLastSaved, ms());
}

TEST_F(GameProgressTest, TheTableIsReadLowerCasedAndABrokenTableMakesNoRecord) {
  // In the first row Main and MAIN both become main, and the first line wins: its element a is
  // held and b is not. An empty plotlines element is valid, but a missing one is an error, and one
  // line without elements fails the whole table, even after a good line.
  const struct {
    const char* table;
    Texts lines, progressions;
    const char* error;  // a fragment of the error, or none
  } cases[] = {
      {"<game_progression><plotlines><plotline name='Main'><element name='A'/></plotline>"
       "<plotline name='MAIN'><element name='b'/></plotline></plotlines></game_progression>",
       {"main"}, {"a"}, nullptr},
      {"<game_progression><plotlines/></game_progression>", {}, {}, nullptr},
      {"<game_progression><plotline name='x'/></game_progression>", {}, {},
       "game_progression: game_progression is missing element plotlines"},
      {"<game_progression><plotlines><plotline name='x'><element name='a'/></plotline>"
       "<plotline name='y'/></plotlines></game_progression>",
       {}, {}, "game_progression: plotline is missing element element"},
  };
  for (const auto& c : cases) {
    hub->xml_game_progression_str = c.table;
    if (c.error) {
      // The throw has to come from the constructor. If none comes, ADD_FAILURE records it and the
      // loop goes on to the next row. Rows with an error leave their lines and progressions
      // unchecked.
      try {
        make<GameProgress>();
        ADD_FAILURE() << "no error for " << c.table;
      } catch (const vellum::core::Error& e) {
        EXPECT_EQ(e.message(), c.error);
      }
      continue;
    }
    auto fresh = make<GameProgress>();
    EXPECT_EQ(fresh->plotLines, c.lines) << c.table;
    EXPECT_EQ(fresh->plotProgressions, c.progressions) << c.table;
    EXPECT_EQ(fresh->ignoreList.size(), c.lines.size());
  }
  hub->xml_game_progression_str = std::nullopt;
  EXPECT_TRUE(make<GameProgress>()->plotLines.empty()) << "no table at all: no plot lines";
}

TEST_F(GameProgressTest, FillingAgainKeepsTheLinesHeldAndAddsNewOnesAtTheirStart) {
  progress->setPlotProgression("main", "bridge");
  progress->ignoreQuest("side");
  // The second fill must not reset what play has changed: main stays at bridge instead of going
  // back to start, and side stays at none with its ignored flag set.
  progress->fillPlotVectors();
  EXPECT_EQ(progress->plotLines, (Texts{"main", "side"}));
  EXPECT_EQ(progress->plotProgressions, (Texts{"bridge", "none"}));
  EXPECT_EQ(progress->ignoreList, (std::vector<bool>{false, true}));

  // Twelve is the length of the closing plotlines tag, which the new text puts back after the
  // added line. The replacement works on a temporary copy, so kTable itself is unchanged for other
  // tests.
  hub->xml_game_progression_str = std::string(kTable).replace(
      std::string(kTable).find("</plotlines>"), 12,
      "<plotline name='Late'><element name='Begin'/></plotline></plotlines>");
  progress->fillPlotVectors();
  EXPECT_EQ(progress->plotLines, (Texts{"main", "side", "late"}));
  EXPECT_EQ(progress->plotProgressions, (Texts{"bridge", "none", "begin"}));
}

TEST_F(GameProgressTest, ProgressionsAndIgnoredLinesGrowShortListsAndMatchExactly) {
  progress->plotProgressions.clear();
  progress->ignoreList.clear();
  progress->setPlotProgression("side", "asked");
  EXPECT_EQ(progress->plotProgressions, (Texts{"", "asked"}));
  progress->setPlotProgression("Side", "other");
  progress->setPlotProgression("nowhere", "other");
  EXPECT_EQ(progress->plotProgressions, (Texts{"", "asked"})) << "unknown names change nothing";

  progress->plotLines.push_back("side");  // a line held twice: both are ignored
  progress->ignoreQuest("side");
  // The flags were empty, so they grow to three, with false for main, which was not named.
  // Ignoring also writes none as the progression of both side lines, replacing asked at index 1
  // and adding index 2.
  EXPECT_EQ(progress->ignoreList, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(progress->plotProgressions, (Texts{"", "none", "none"}));

  progress->ignoreQuest("main");
  EXPECT_TRUE(progress->ignoreList[0]);
  EXPECT_EQ(progress->plotProgressions[0], "none");
  EXPECT_FALSE(progress->isPlotLineIgnored(0)) << "line 0 is never ignored";
  EXPECT_TRUE(progress->isPlotLineIgnored(1));
  EXPECT_FALSE(progress->isPlotLineIgnored(7)) << "beyond the flags: not ignored";
}

TEST_F(GameProgressTest, DestroyEmptiesTheListsAndDropsTheTime) {
  // Each list checked after destroy gets an entry first, or has one from construction, as the plot
  // lines do. Otherwise an empty list would prove nothing.
  progress->pearlConnections.push_back(make<StructIntIntPair>(0, 2));
  progress->visiblePearls = {2};
  progress->pearlsStarted = {"ford"};
  progress->pearlsDisabled = {"ford"};
  progress->townsStarted = {"mill"};
  for (auto* line : {&progress->pearlCasualProgress, &progress->pearlEasyProgress,
                     &progress->pearlMedProgress, &progress->pearlHardProgress})
    result(*line, 0, 1);
  progress->list_cutscenes = progress->list_cutscenes_started = {"c"};
  progress->list_puppets = progress->list_puppets_started = {"p"};
  progress->unlockTownCutscene("mill", "c");
  progress->startedYouGot("gold", "5");
  progress->list_features_hidden = progress->list_features_shown = {"f"};
  progress->destroy();
  EXPECT_EQ(progress->timeLastSaved, 0);
  for (const auto* texts :
       {&progress->plotLines, &progress->plotProgressions, &progress->pearlsStarted,
        &progress->pearlsDisabled, &progress->townsStarted, &progress->list_cutscenes,
        &progress->list_cutscenes_started, &progress->list_puppets,
        &progress->list_puppets_started, &progress->list_features_hidden,
        &progress->list_features_shown})
    EXPECT_TRUE(texts->empty());
  EXPECT_TRUE(progress->ignoreList.empty());
  EXPECT_TRUE(progress->visiblePearls.empty());
  for (const auto* pairs : {&progress->pearlConnections, &progress->pearlCasualProgress,
                            &progress->pearlEasyProgress, &progress->pearlMedProgress,
                            &progress->pearlHardProgress})
    EXPECT_TRUE(pairs->empty());
  EXPECT_TRUE(progress->list_town_cutscenes_unlocked.empty());
  EXPECT_TRUE(progress->list_yougot_started.empty());
}

// --- story lists, features and triggers

TEST_F(GameProgressTest, StartedAndWatchedStoryListsKeepOneEntryEach) {
  // Starting a puppet show drops the star and what follows, so intro*2 is held as intro and the
  // second call finds it already there.
  progress->startedPuppetShow("intro*2");
  progress->startedPuppetShow("intro");
  EXPECT_EQ(progress->list_puppets_started, (Texts{"intro"}));
  // Watching moves a name from the started list to the watched one. The second call finds nothing
  // left to remove and adds no duplicate.
  progress->watchedPuppetShow("intro");
  progress->watchedPuppetShow("intro");
  EXPECT_TRUE(progress->list_puppets_started.empty());
  EXPECT_EQ(progress->list_puppets, (Texts{"intro"}));
  progress->watchedPuppetShow("outro*2");
  EXPECT_EQ(progress->list_puppets, (Texts{"intro", "outro*2"})) << "watching keeps the name whole";

  progress->list_cutscenes_started = {"dawn", "dusk", "dawn"};  // as a save may hold it
  // Starting dusk again adds nothing, and watching dawn removes both of its entries, so dusk alone
  // remains started while dawn is watched once.
  progress->startedCutscene("dusk");
  progress->watchedCutscene("dawn");
  EXPECT_EQ(progress->list_cutscenes_started, (Texts{"dusk"}));
  EXPECT_EQ(progress->list_cutscenes, (Texts{"dawn"}));
  EXPECT_TRUE(progress->isCutsceneWatched("dawn"));
  EXPECT_FALSE(progress->isCutsceneWatched("Dawn"));
  EXPECT_FALSE(progress->isCutsceneWatched("dusk")) << "started is not watched";

  progress->startedTown("mill");
  progress->startedTown("mill");
  // Towns and pearls are kept in separate lists: mill is started as a town, yet the pearl query
  // for it answers false.
  progress->startedPearl("ford");
  EXPECT_EQ(progress->townsStarted, (Texts{"mill"}));
  EXPECT_TRUE(progress->checkTownStarted("mill"));
  EXPECT_FALSE(progress->checkTownStarted("Mill"));
  EXPECT_TRUE(progress->checkPearlStarted("ford"));
  EXPECT_FALSE(progress->checkPearlStarted("mill"));

  // Both texts together identify an entry, so gold with 5 and gold with 6 are two entries and the
  // repeated 5 is dropped. The duplicate is then pushed directly, since startedYouGot would refuse
  // it.
  progress->startedYouGot("gold", "5");
  progress->startedYouGot("gold", "5");
  progress->startedYouGot("gold", "6");
  EXPECT_EQ(progress->list_yougot_started.size(), 2u);
  progress->list_yougot_started.push_back(make<StructStringStringPair>("gold", "5"));
  progress->gotYouGot("gold", "5");
  ASSERT_EQ(progress->list_yougot_started.size(), 1u) << "every equal pair goes";
  EXPECT_EQ(progress->list_yougot_started[0]->b, "6");

  progress->unlockTownCutscene("mill", "dawn");
  progress->unlockTownCutscene("mill", "dawn");
  EXPECT_EQ(progress->list_town_cutscenes_unlocked.size(), 1u);
  EXPECT_TRUE(progress->isTownCutsceneUnlocked("mill", "dawn"));
  EXPECT_FALSE(progress->isTownCutsceneUnlocked("mill", "Dawn"));
  // The town comes first and the cutscene second, and both must match in that order; swapped
  // arguments find nothing.
  EXPECT_FALSE(progress->isTownCutsceneUnlocked("dawn", "mill"));
}

TEST_F(GameProgressTest, ShowingAndHidingMoveTheFirstEntryStartingWithTheName) {
  // The lists are searched from the front and a match on the beginning is enough, so order
  // matters. Showing gate with gate:closed@2 ahead of gate moves the longer entry and leaves the
  // exact one hidden. When nothing matches, both lists stay as they were; neither call creates an
  // entry.
  const struct {
    Texts shown, hidden;
    bool hide;
    const char* name;
    Texts shownAfter, hiddenAfter;
  } cases[] = {
      {{"bridge@north"}, {}, true, "bridge", {}, {"bridge@north"}},  // the suffix goes along
      {{"gate", "wall"}, {}, true, "gate", {"wall"}, {}},             // an exact hide drops it
      {{"bridge@x"}, {}, true, "bri", {}, {"bridge@x"}},              // a beginning matches
      {{"gate@1"}, {}, true, "Gate", {"gate@1"}, {}},                 // case counts
      {{"gate"}, {}, true, "wall", {"gate"}, {}},
      {{}, {"tower"}, false, "gate", {}, {"tower"}},
      {{}, {"gate:closed@2", "gate"}, false, "gate", {"gate:closed@2"}, {"gate"}},
      {{"tower@n"}, {"tower@n"}, false, "tower", {"tower@n", "tower@n"}, {}},  // no dedup
  };
  for (const auto& c : cases) {
    progress->list_features_shown = c.shown;
    progress->list_features_hidden = c.hidden;
    if (c.hide)
      progress->hideFeature(c.name);
    else
      progress->showFeature(c.name);
    EXPECT_EQ(progress->list_features_shown, c.shownAfter) << c.name;
    EXPECT_EQ(progress->list_features_hidden, c.hiddenAfter) << c.name;
  }

  progress->list_features_shown = {"gate"};
  progress->list_features_hidden = {"wall@1"};
  // Showing wall moves wall@1 to the shown list, hiding wall moves it back, and hiding gate drops
  // that exact entry. With the steps reversed, wall would not yet be shown when hidden, and wall@1
  // would end up shown.
  progress->showHideFeatures({"wall"}, {"wall", "gate"});  // shows first, then hides
  EXPECT_EQ(progress->list_features_shown, Texts{});
  EXPECT_EQ(progress->list_features_hidden, (Texts{"wall@1"}));

  // Unlike showFeature and hideFeature, this adds a name that neither list holds, and it does not
  // add it twice to the same list.
  progress->setShowFeature("moat", true);
  progress->setShowFeature("moat", true);
  progress->setShowFeature("keep", false);
  EXPECT_EQ(progress->list_features_shown, (Texts{"moat"}));
  EXPECT_EQ(progress->list_features_hidden, (Texts{"wall@1", "keep"}));
  progress->clearFeatures();
  EXPECT_TRUE(progress->list_features_shown.empty() && progress->list_features_hidden.empty());
}

TEST_F(GameProgressTest, PlainFeatureNamesEndAtTheFirstColonThenTheFirstAt) {
  progress->list_features_shown = {"gate:closed@3", "tower@n", "wall", "moat@a:b"};
  progress->list_features_hidden = {"keep:x"};
  // Both cuts are needed: moat@a:b becomes moat@a at the colon and then moat at the at sign. With
  // no argument the shown list is read, with false the hidden one.
  EXPECT_EQ(progress->getFeatureNamesPlain(), (Texts{"gate", "tower", "wall", "moat"}));
  EXPECT_EQ(progress->getFeatureNamesPlain(false), (Texts{"keep"}));
}

TEST_F(GameProgressTest, TriggersAreNoneUntilSetAndSetEveryPairOfTheirId) {
  EXPECT_EQ(progress->getGenericTrigger("door"), std::nullopt) << "none, not the empty text";
  // Setting an empty text still stores a pair, so callers can tell a trigger that was set to
  // nothing from one never set.
  progress->setGenericTrigger("door", "");
  EXPECT_EQ(progress->getGenericTrigger("door"), std::string());
  // A second pair with the same id is pushed directly. Setting door then changes both pairs and
  // adds none, so it does not matter which of them a reader finds. Ids match by case, so Door
  // makes a third pair.
  progress->list_generic_triggers.push_back(make<StructStringStringPair>("door", "old"));
  progress->setGenericTrigger("door", "open");
  ASSERT_EQ(progress->list_generic_triggers.size(), 2u);
  for (const auto& p : progress->list_generic_triggers) EXPECT_EQ(p->b, "open");
  progress->setGenericTrigger("Door", "shut");
  EXPECT_EQ(progress->list_generic_triggers.size(), 3u);
  EXPECT_EQ(progress->getGenericTrigger("door"), "open");
  EXPECT_EQ(progress->getGenericTrigger("Door"), "shut");
}

// --- campaign results

TEST_F(GameProgressTest, TheHighestLevelBeatenCountsOnlyBattlesOfferingTheDifficulty) {
  offers(ford, "ceh");
  offers(glade, "ce");
  glade->type = "battle";
  result(progress->pearlEasyProgress, 0, 1);
  result(progress->pearlEasyProgress, 5, 2);
  result(progress->pearlHardProgress, 0, 2);
  result(progress->pearlHardProgress, 5, 2);  // stored, but the site offers no hard
  result(progress->pearlMedProgress, 0, 1);   // nor does ford offer medium
  // The answer is a site index, and 0 is ambiguous: it is ford's index and also the answer when
  // nothing counts, as for casual. Hard gives 0 and not 5 because glade does not offer it,
  // although a result is stored. Easy with perfect required gives 5, since glade has y 2 there and
  // ford has 1.
  const std::tuple<std::optional<std::string>, bool, int32_t> cases[] = {
      {"easy", false, 5}, {std::nullopt, false, 5}, {"hard", false, 0}, {"hard", true, 0},
      {"medium", false, 0}, {"normal", false, 0}, {"difficult", false, 0}, {"Easy", false, 0},
      {"casual", false, 0}, {"easy", true, 5}};
  for (const auto& [diff, perfect, id] : cases)
    EXPECT_EQ(progress->getMaxLevelBeaten(diff, perfect), id) << diff.value_or("(none)");
  glade->optional = true;
  EXPECT_EQ(progress->getMaxLevelBeaten(), 0) << "optional sites are skipped";
}

TEST_F(GameProgressTest, StarsCountHarderDifficultiesAndEasierOnesOnlyOnFullSites) {
  offers(ford, "cemh");  // all four: 3 stars
  offers(glade, "emh");  // a side quest
  offers(mill, "e");
  mill->type = "battle";
  mill->optional = true;
  for (auto* line : {&progress->pearlCasualProgress, &progress->pearlEasyProgress,
                     &progress->pearlMedProgress, &progress->pearlHardProgress})
    result(*line, 0, 2);
  result(progress->pearlHardProgress, 5, 1);
  result(progress->pearlMedProgress, 5, 1);
  result(progress->pearlEasyProgress, 2, 2);  // an easy-only site earns nothing
  // In the result, x counts stars for beaten difficulties and y those for perfect ones. Ford is
  // perfect throughout and gives 3 to both. Glade's passes at medium and hard add 2 to x and
  // nothing to y, which makes 5 and 3.
  auto stars = progress->countStarsAchieved();
  EXPECT_EQ(stars->x, 3 + 2);
  EXPECT_EQ(stars->y, 3);

  offers(mill, "mh");  // the optional battle counts
  // A perfect hard result on mill adds one to each count, from 5 and 3 to 6 and 4. The easy result
  // stored for mill earlier still earns nothing.
  result(progress->pearlHardProgress, 2, 2);
  stars = progress->countStarsAchieved();
  EXPECT_EQ(stars->x, 6);
  EXPECT_EQ(stars->y, 4);
}

// The count is the worth of the stars the world map draws: casual and easy share a star on a
// site with medium or hard, whether or not it offers hard.
TEST_F(GameProgressTest, StarsAreWhatTheMapDraws) {
  // The four numbers are the y values stored for ford. Blue is the expected x and gold the
  // expected y of the star count; they are doubles because casual and easy are worth half a star
  // each.
  struct Case {
    const char* offered;
    int32_t casual, easy, med, hard;
    double blue, gold;
  };
  // For cem with 1, 2, 1, 0, casual gives half a blue star, easy half a blue and half a gold one,
  // and medium a whole blue one: 2 and 0.5. Easy's half needs a casual result as well, so easy
  // alone gives 0, while casual alone gives 0.5.
  const Case cases[] = {
      {"cem", 1, 1, 0, 0, 1, 0},      // the sample's ford won at easy
      {"cem", 2, 2, 0, 0, 1, 1},      {"cem", 1, 2, 1, 0, 2, 0.5},
      {"cem", 2, 1, 2, 0, 2, 1.5},    {"cem", 1, 0, 0, 0, 0.5, 0},
      {"cem", 2, 0, 0, 0, 0.5, 0.5},  {"cem", 0, 1, 0, 0, 0, 0},  // easy shows grey alone
      {"ce", 2, 2, 0, 0, 0, 0},       // no medium nor hard: no star drawn
      {"cemh", 1, 1, 1, 2, 3, 1},     {"eh", 0, 2, 0, 1, 1, 0},  // easy without casual: grey
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.offered) + " " + std::to_string(c.casual) + std::to_string(c.easy) +
                 std::to_string(c.med) + std::to_string(c.hard));
    // Results are appended, so reusing the record would carry earlier rows into this one. The
    // other two sites offer nothing, which leaves ford as the sole source of stars.
    progress = make<GameProgress>();
    offers(ford, c.offered);
    offers(glade, "");
    offers(mill, "");
    const std::pair<GameProgress::List<StructIntIntPair>*, int32_t> lines[] = {
        {&progress->pearlCasualProgress, c.casual}, {&progress->pearlEasyProgress, c.easy},
        {&progress->pearlMedProgress, c.med}, {&progress->pearlHardProgress, c.hard}};
    for (const auto& [line, y] : lines)
      if (y) result(*line, 0, y);
    const auto stars = progress->countStarsAchieved();
    // Halves and whole numbers are exact in binary floating point, so the sums can be compared for
    // equality without a tolerance.
    EXPECT_EQ(stars->x, c.blue);
    EXPECT_EQ(stars->y, c.gold);
  }
}

TEST_F(GameProgressTest, ALevelIsBeatenAtItsEasiestOfferedDifficulty) {
  offers(ford, "ce");
  offers(glade, "e");
  glade->type = "battle";
  glade->optional = true;
  result(progress->pearlEasyProgress, 0, 1);  // casual offered: easy is not consulted
  result(progress->pearlEasyProgress, 5, 1);
  // The second value tells the query to skip optional sites. Glade is optional and passed at easy,
  // so it is beaten with false and not with true. Unknown ids and ids in another case answer
  // false.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"ford", true, false}, {"glade", true, false}, {"glade", false, true},
      {"Glade", false, false}, {"mill", false, false}, {"nowhere", true, false}};
  for (auto [level, skip, beaten] : cases)
    EXPECT_EQ(progress->checkLevelBeaten(level, skip), beaten) << level << " " << skip;
  result(progress->pearlCasualProgress, 0, 1);
  EXPECT_TRUE(progress->checkLevelBeaten("ford"));
  // Here x is the number of counted sites beaten and y the number of counted sites. Glade has a
  // winning result too, but being optional it raises neither.
  auto point = progress->checkGameBeatenProgress();
  EXPECT_EQ(point->x, 1);
  EXPECT_EQ(point->y, 1) << "optional sites, towns and side quests do not count";
}

TEST_F(GameProgressTest, AGameIsBeatenAtADifficultyNoCountedSiteOffers) {
  // ford offers casual and easy; no counted site offers medium or hard.
  offers(ford, "ce");
  // The answer is the hardest difficulty at which every counted site offering it is beaten: 1
  // casual, 2 easy, 3 medium, 4 hard, and 0 for none. A difficulty that no counted site offers
  // passes at once, so the number falls as ford offers more.
  EXPECT_EQ(progress->checkGameBeaten(false), 4) << "no hard site: beaten on hard from the start";
  offers(ford, "ceh");
  EXPECT_EQ(progress->checkGameBeaten(false), 3) << "nor medium";
  offers(ford, "cemh");
  EXPECT_EQ(progress->checkGameBeaten(false), 0);
  result(progress->pearlCasualProgress, 0, 1);
  EXPECT_EQ(progress->checkGameBeaten(false), 1);
  result(progress->pearlEasyProgress, 0, 2);
  result(progress->pearlMedProgress, 0, 1);
  EXPECT_EQ(progress->checkGameBeaten(false), 3);
  // Ford holds a pass at casual, a perfect at easy and a pass at medium. Asking for perfect
  // therefore rejects 1 and 3 but still accepts 2, without requiring the easier difficulty below
  // it.
  EXPECT_EQ(progress->checkGameBeaten(true), 2) << "easy alone is perfect: the flags stand apart";
  result(progress->pearlHardProgress, 0, 0);
  EXPECT_EQ(progress->checkGameBeaten(false), 3) << "a 0 result is none";

  hub->index->pearls->clear();
  // With no sites, each difficulty passes at once and the answer is 4, even for perfect, while the
  // progress count is 0 of 0. Callers must not take 4 as proof that something was played.
  EXPECT_EQ(progress->checkGameBeaten(true), 4) << "no battle site at all";
  auto point = progress->checkGameBeatenProgress();
  EXPECT_EQ(point->x, 0);
  EXPECT_EQ(point->y, 0);
}

// --- site status and results

TEST_F(GameProgressTest, SettingAResultReplacesItAtThatDifficultyAlone) {
  // The steps run in order on one record, so a later status replaces an earlier one even when it
  // is worse: perfect then pass leaves 1. Words match exactly, pass and passed give 1, and other
  // texts such as PASS or perfected store 0. An unknown difficulty such as Medium stores nothing,
  // hence -1.
  const struct {
    const char* difficulty;
    const char* status;
    int32_t y;  // of ford's entry at that difficulty afterwards, -1 for none
  } steps[] = {
      {"hard", "perfect", 2}, {"hard", "pass", 1}, {"hard", "perfect", 2}, {"hard", "PASS", 0},
      {"hard", "passed", 1},  {"hard", "perfected", 0}, {"hard", "", 0},   {"hard", "none", 0},
      {"medium", "perfect", 2}, {"med", "passed", 1}, {"Medium", "perfect", -1},
      {"", "perfect", -1},    {"special", "perfect", -1}, {"casual", "Perfect", 0},
  };
  for (const auto& s : steps) {
    progress->setPearlProgress("ford", s.difficulty, s.status);
    auto entry = progress->getPearlProgress(0, s.difficulty);
    EXPECT_EQ(entry ? entry->y : -1, s.y) << s.difficulty << " " << s.status;
  }
  EXPECT_EQ(progress->pearlHardProgress.size(), 1u) << "one entry a site";
  EXPECT_EQ(progress->pearlMedProgress.size(), 1u) << "medium and med are one list";
  EXPECT_EQ(progress->getPearlProgress(0, "med"), progress->getPearlProgress(0, "medium"));
  EXPECT_TRUE(progress->pearlEasyProgress.empty()) << "nothing is carried down";
  // Perfect with a capital is not a known status, so this one entry exists with y 0. An entry in
  // the list does not mean the site was beaten.
  EXPECT_EQ(progress->pearlCasualProgress.size(), 1u);

  progress->setPearlProgress("glade", "hard", "perfect");
  EXPECT_EQ(progress->pearlHardProgress.size(), 2u) << "a new site grows the list";
  EXPECT_TRUE(progress->isPearlPerfect("glade", "hard"));
  EXPECT_FALSE(progress->isPearlPerfect("glade", "medium"));
  EXPECT_TRUE(progress->isPearlComplete("glade", "hard"));
  EXPECT_FALSE(progress->isPearlComplete("glade", "Hard"));
}

TEST_F(GameProgressTest, StatusQueriesReadTheHeldEntryByLevelId) {
  result(progress->pearlEasyProgress, 2, 0);
  result(progress->pearlEasyProgress, 5, 2);
  // Mill has an entry with y 0 and ford has none at easy, and both read as None. The status alone
  // does not show whether an entry exists.
  const std::tuple<const char*, const char*, PearlStatus> cases[] = {
      {"glade", "easy", PearlStatus::Perfect}, {"mill", "easy", PearlStatus::None},  // y 0
      {"ford", "easy", PearlStatus::None},     {"glade", "Easy", PearlStatus::None},
      {"Glade", "easy", PearlStatus::None},    {"glade", "hard", PearlStatus::None}};
  for (auto [level, diff, status] : cases)
    EXPECT_EQ(progress->getPearlStatus(level, diff), status) << level << " " << diff;

  // The index is the site's own id in the map, with gaps, and not its position in a result list.
  // An id that is unknown or in another case gives -1.
  const std::tuple<const char*, int32_t> indexes[] = {
      {"ford", 0}, {"mill", 2}, {"glade", 5}, {"Glade", -1}, {"nowhere", -1}};
  for (auto [level, id] : indexes) EXPECT_EQ(progress->getPearlIndex(level), id) << level;

  auto held = progress->getPearlProgressByStr("glade", "easy");
  ASSERT_NE(held, nullptr);
  held->y = 1;
  // Glade's entry is second in the list because mill's was pushed first. Changing it through the
  // returned reference changes the record, so a caller wanting a private value must copy the
  // entry.
  EXPECT_EQ(progress->pearlEasyProgress[1]->y, 1) << "the getters hand out the held entry";
  EXPECT_EQ(progress->getPearlProgress(5, "easy"), held);
  EXPECT_EQ(progress->getPearlProgressByStr("nowhere", "easy"), nullptr);

  progress->pearlsStarted = {"ford"};
  progress->pearlsDisabled = {"mill"};
  EXPECT_TRUE(progress->isPearlStarted("ford"));
  EXPECT_FALSE(progress->isPearlStarted("Ford"));
  EXPECT_TRUE(progress->isPearlDisabled("mill"));
  EXPECT_FALSE(progress->isPearlDisabled("ford"));
}

TEST_F(GameProgressTest, AnUnknownLevelIdIsKeptUnderMinusOneButAnswersNone) {
  // The level id resolves to index -1 and the result is still stored under it, as 2 for perfect.
  // Queries by the same id do not return that entry, so a mistyped id grows the list without an
  // error.
  progress->setPearlProgress("nowhere", "easy", "perfect");
  ASSERT_EQ(progress->pearlEasyProgress.size(), 1u);
  EXPECT_EQ(progress->pearlEasyProgress[0]->x, -1);
  EXPECT_EQ(progress->pearlEasyProgress[0]->y, 2);
  EXPECT_EQ(progress->getPearlStatus("nowhere", "easy"), PearlStatus::None);
  EXPECT_FALSE(progress->isPearlComplete("nowhere", "easy"));
}

TEST_F(GameProgressTest, APlotLinesElementIsFoundByExactLowerCaseNames) {
  auto root = vellum::xml::XmlElement::parse(
                  "<game_progression><plotlines>"
                  "<plotline name='Main'><element name='Start' next='bridge'/></plotline>"
                  "<plotline name='main'><element name='Bridge' next='none'/></plotline>"
                  "</plotlines></game_progression>",
                  "test")
                  .firstElement();
  // Names in the table are lower-cased before comparing, but the arguments are not, so callers
  // must pass lower case. The first main line has no bridge element, and the search goes on to the
  // second.
  auto found = progress->getPlotLineMatching("main", "bridge", root);
  ASSERT_TRUE(found) << "a later line of the same name still matches";
  EXPECT_EQ(found.attribute("next"), "none");
  EXPECT_EQ(progress->getPlotLineMatching("main", "start", root).attribute("next"), "bridge");
  EXPECT_FALSE(progress->getPlotLineMatching("MAIN", "start", root));
  EXPECT_FALSE(progress->getPlotLineMatching("main", "Start", root));
  EXPECT_FALSE(progress->getPlotLineMatching("side", "start", root));
  auto bare = vellum::xml::XmlElement::parse("<game_progression/>", "test").firstElement();
  // A name that is not found gives an empty element, but a root without plotlines throws. Callers
  // that pass their own root need to handle both outcomes.
  EXPECT_THROW(progress->getPlotLineMatching("main", "start", bare), vellum::core::Error);
}

TEST_F(GameProgressTest, TheOperationsAreReachableByNameOnTheRecordCalled) {
  using vellum::core::Reflect;
  // Calls by name are resolved at run time, so a method missing from the class's registration
  // would still compile. When an operation is renamed, its registration and this list have to
  // follow.
  for (const char* name :
       {"destroy", "clearFeatures", "getMaxLevelBeaten", "isCutsceneWatched",
        "countStarsAchieved", "checkLevelBeaten", "checkGameBeatenProgress", "checkGameBeaten",
        "fillPlotVectors", "setPlotProgression", "ignoreQuest", "showHideFeatures",
        "getFeatureNamesPlain", "setShowFeature", "hideFeature", "showFeature",
        "getGenericTrigger", "setGenericTrigger", "checkTownStarted", "startedTown",
        "checkPearlStarted", "startedPearl", "startedPuppetShow", "startedCutscene",
        "startedYouGot", "gotYouGot", "watchedPuppetShow", "unlockTownCutscene",
        "isTownCutsceneUnlocked", "watchedCutscene", "isPearlStarted", "isPearlDisabled",
        "isPearlComplete", "isPearlPerfect", "getPearlIndex", "getPearlStatus",
        "getPearlProgressByStr", "getPearlProgress", "setPearlProgress", "getPlotLineMatching"})
    EXPECT_NE(GameProgress::staticClass().findMethod(name), nullptr) << name;

  auto other = make<GameProgress>();
  auto& p = *progress;
  Reflect::callMethod(p, "setPearlProgress", {"glade", "hard", "perfect"});
  // Through reflection the status arrives as a plain number, 2 for Perfect, and an unset trigger
  // arrives as null. Changing the enum's values would change what callers by name receive.
  EXPECT_EQ(Reflect::callMethod(p, "getPearlStatus", {"glade", "hard"}).asInt(), 2);
  EXPECT_TRUE(other->pearlHardProgress.empty()) << "only the record called on";
  EXPECT_TRUE(Reflect::callMethod(p, "getGenericTrigger", {"door"}).isNull());
  Reflect::callMethod(p, "showHideFeatures",
                      {Dynamic::array({"gate"}), Dynamic::array({"wall"})});
  p.list_features_shown = {"gate@1"};
  p.list_features_hidden = {"wall:x"};
  EXPECT_EQ(Reflect::callMethod(p, "getFeatureNamesPlain").toString(), "[gate]");
  EXPECT_EQ(Reflect::callMethod(p, "getFeatureNamesPlain", {false}).toString(), "[wall]");
  // Showing wall moves the whole entry wall:x to the end of the shown list, after gate@1. The
  // empty array hides nothing.
  Reflect::callMethod(p, "showHideFeatures", {Dynamic::array({"wall"}), Dynamic::array()});
  EXPECT_EQ(p.list_features_shown, (Texts{"gate@1", "wall:x"}));
  // No root is passed, so the search uses the default one. The element found comes back as its XML
  // text, which is why the attribute is looked for as a piece of text; no match gives null.
  auto element = Reflect::callMethod(p, "getPlotLineMatching", {"main", "bridge"});
  EXPECT_NE(element.asString().find("next=\"none\""), std::string::npos) << element.toString();
  EXPECT_TRUE(Reflect::callMethod(p, "getPlotLineMatching", {"main", "Bridge"}).isNull());
  // Creating by the dotted class name gives a usable record, with its plot lines already filled as
  // in one built with make.
  auto made = Reflect::createInstance("com.corvanta.vexil.GameProgress");
  EXPECT_EQ(vellum::core::cast<GameProgress>(made)->plotLines, (Texts{"main", "side"}));
}

}  // namespace
}  // namespace com::corvanta::vexil
