/*
 * Checks the hub that the rest of the game shares: its fresh values, session names, paths,
 * lookups, factory cleaning, achievements and crash report. The crash clock, the achievement
 * definitions, the screen size and the current game are static, so a change to them outlives a
 * test unless it is undone; the fixture does so for the first three and the replay test for the
 * last. Loading achievements and posting a crash both put text into the crash reporter's
 * session.files, which the tests read to see what a report would hold.
 */
#include "vexil/data/OmniData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/system/replay/KtReplay.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/app/CrashReporterVEXIL.h"
#include "vexil/app/Main.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/StatBucket.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/util/KeptFiles.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

// std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
std::tm at(int year, int month, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

class OmniDataTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    // The clock is fixed before the base SetUp, so that the crash reporter's session id, which
    // AFreshHub compares, is drawn from this time.
    CrashReporterVEXIL::setClock([] { return at(2026, 12, 16, 12, 46, 7); });
    UserFoldersFixture::SetUp();
    AchievementChecker::resetDefinitions();
    oldW = kite::KtG::width;
    oldH = kite::KtG::height;
  }
  // Restores the statics before the base class takes its own setup down; a null clock brings back
  // the real time.
  void TearDown() override {
    kite::KtG::width = oldW;
    kite::KtG::height = oldH;
    AchievementChecker::resetDefinitions();
    CrashReporterVEXIL::setClock(nullptr);
    UserFoldersFixture::TearDown();
  }
  int32_t oldW = 0, oldH = 0;
};

TEST_F(OmniDataTest, AFreshHub) {
  EXPECT_EQ(hub->REBOOT_SAVE, -1);
  EXPECT_EQ(hub->REBOOT_STATE, enums::GameState::None);
  EXPECT_FALSE(hub->REBOOT);
  EXPECT_FALSE(hub->REBOOT_PLUS);
  EXPECT_FALSE(hub->QUICK_BATTLE_ON);
  EXPECT_FALSE(hub->PLAY_PLUS);
  EXPECT_EQ(hub->HEAD_SIZE, 24);
  EXPECT_EQ(hub->ICON_SIZE, 65);
  EXPECT_EQ(hub->maxCharsPerClass, 6);
  EXPECT_EQ(hub->current_os, "");
  EXPECT_EQ(hub->saveName, "EV1_SAVE");
  ASSERT_TRUE(hub->battleLayout);
  // The lists start as null pointers, not as empty lists, so code that runs before they are loaded
  // must check before it walks them.
  EXPECT_EQ(hub->list_classes, nullptr);
  EXPECT_EQ(hub->list_stats, nullptr);
  EXPECT_EQ(hub->list_enemies, nullptr);
  EXPECT_EQ(hub->list_weapons, nullptr);
  EXPECT_FALSE(hub->xml_game_progression_str.has_value());
  EXPECT_FALSE(hub->last_screen.has_value());
  EXPECT_EQ(hub->achievementChecker, nullptr);
  ASSERT_TRUE(hub->crashReporter);
  // The reporter's id writes the date and time without separators, unlike getSessionId, so the two
  // texts never match even for the same second.
  EXPECT_EQ(hub->crashReporter->session.id, "EV1_20261216_124607");
  EXPECT_EQ(hub->crashReporter->path, "");
  EXPECT_TRUE(hub->crashReporter->closeOnCrash);
  EXPECT_TRUE(hub->crashReporter->session.files.empty());
}

TEST_F(OmniDataTest, SessionIdHasNoBlanksOrColons) {
  // The blank between date and time becomes an underscore and each colon an apostrophe; a colon
  // cannot stand in a Windows file name.
  EXPECT_EQ(hub->getSessionId(), "EV1_2026-12-16_12'46'07");
  // With the real clock the value is unknown, so only the two barred characters are looked for.
  CrashReporterVEXIL::setClock(nullptr);
  std::string live = hub->getSessionId();
  EXPECT_EQ(live.find(' '), std::string::npos);
  EXPECT_EQ(live.find(':'), std::string::npos);
}

TEST_F(OmniDataTest, ProgressFollowsThePass) {
  EXPECT_EQ(hub->get_currGameProgress(), hub->gameProgress_normal);
  // The flag alone switches what the getters return. Nothing has been set up for the second pass
  // here, so all three answer null, which a caller has to expect.
  hub->PLAY_PLUS = true;
  EXPECT_EQ(hub->get_currGameProgress(), nullptr);
  EXPECT_EQ(hub->get_currBonusProgress(), nullptr);
  EXPECT_EQ(hub->get_currJournalProgress(), nullptr);
}

TEST_F(OmniDataTest, ScreenRatios) {
  struct Case {
    int32_t w, h;
    bool standard, wide;
  };
  // The ratios are 1.33, 1.71 and 1.78: the wide test has to accept both of the last two, and
  // neither test may accept the other's shape.
  for (const Case& c :
       {Case{800, 600, true, false}, Case{1024, 600, false, true}, Case{1280, 720, false, true}}) {
    kite::KtG::width = c.w;
    kite::KtG::height = c.h;
    EXPECT_EQ(hub->isStandardScreen(), c.standard) << c.w << "x" << c.h;
    EXPECT_EQ(hub->isWideScreen(), c.wide) << c.w << "x" << c.h;
  }
  // A difference exactly at the tolerance is no match.
  kite::KtG::width = 3;
  kite::KtG::height = 2;
  // 3 / 2 - 1 is exactly 0.5 in binary, so no rounding blurs the edge: only a strict less-than
  // refuses 0.5 and accepts the slightly larger tolerance.
  EXPECT_FALSE(hub->isScreenRatio(1.0, 0.5));
  EXPECT_TRUE(hub->isScreenRatio(1.0, 0.5000001));
}

TEST_F(OmniDataTest, RebootIsClearedToTheFreshValues) {
  // All four fields first leave their fresh values, so one that clearReboot missed would show.
  hub->REBOOT = true;
  hub->REBOOT_SAVE = 2;
  hub->REBOOT_STATE = enums::GameState::Party;
  hub->REBOOT_PLUS = true;
  hub->clearReboot();
  EXPECT_FALSE(hub->REBOOT);
  EXPECT_EQ(hub->REBOOT_SAVE, -1);
  EXPECT_EQ(hub->REBOOT_STATE, enums::GameState::None);
  EXPECT_FALSE(hub->REBOOT_PLUS);
}

TEST_F(OmniDataTest, StatBucketLookup) {
  hub->list_stats = std::make_shared<std::vector<vellum::core::Ref<StatBucket>>>();
  auto hidden = make<StatBucket>("hp", false, "$a", "$b", "$c");
  auto shown = make<StatBucket>("hp", true, "$d", "$e", "$f");
  // Both share the id and the hidden one comes first: a plain lookup returns the first match,
  // while passing true skips on to the shown one. Ids match by exact case, so "HP" finds nothing.
  hub->list_stats->push_back(hidden);
  hub->list_stats->push_back(shown);
  EXPECT_EQ(hub->getStatBucket("hp"), hidden);
  EXPECT_EQ(hub->getStatBucket("hp", true), shown);
  EXPECT_EQ(hub->getStatBucket("HP"), nullptr);
}

TEST_F(OmniDataTest, OptionsDecideTheArtModes) {
  // Without options the answer is no, not an error.
  EXPECT_FALSE(hub->isSpriteModeHD());
  auto tree = vellum::core::Dynamic::map();
  auto video = vellum::core::Dynamic::map();
  auto graphics = vellum::core::Dynamic::map();
  graphics->set("sprites", "hd");
  // In capitals on purpose: the cutscene mode does not count "HD" as on.
  graphics->set("cutscenes", "HD");
  video->set("graphics", vellum::core::Dynamic(graphics));
  tree->set("video", vellum::core::Dynamic(video));
  hub->options = make<OptionsData>(vellum::core::Dynamic(tree));
  EXPECT_TRUE(hub->isSpriteModeHD());
  EXPECT_FALSE(hub->isCutsceneModeHD());
}

TEST_F(OmniDataTest, SaveAndModPathsJoinWithTheSeparator) {
  setPaths("/s", "/m");
  EXPECT_EQ(hub->savePath("a.xml"), "/s/a.xml");
  EXPECT_EQ(hub->modPath("b"), "/m/b");
}

class RecordingFactoryDefender : public Factory_Defender {
 public:
  std::vector<std::string>* log = nullptr;
  void clean() override { log->push_back("defender"); }
};
class RecordingFactoryEffect : public Factory_Effect {
 public:
  std::vector<std::string>* log = nullptr;
  void clean() override { log->push_back("effect"); }
};
class RecordingFactoryEnemy : public Factory_Enemy {
 public:
  std::vector<std::string>* log = nullptr;
  void clean() override { log->push_back("enemy"); }
};

TEST_F(OmniDataTest, CleanFactoriesInOrderOnlyOnceBuilt) {
  std::vector<std::string> log;
  auto d = make<RecordingFactoryDefender>();
  auto f = make<RecordingFactoryEffect>();
  auto e = make<RecordingFactoryEnemy>();
  d->log = f->log = e->log = &log;
  hub->factory_effect = f;
  hub->factory_enemy = e;
  // The defender factory decides whether anything is cleaned: with the effect and enemy factories
  // set but not that one, the call does nothing.
  hub->cleanFactories();
  EXPECT_TRUE(log.empty());
  hub->factory_defender = d;
  hub->cleanFactories();
  EXPECT_EQ(log, (std::vector<std::string>{"defender", "effect", "enemy"}));
}

TEST_F(OmniDataTest, AchievementsNeedTheirDefinitions) {
  // Creates the checker and loads the static definitions with it; once those are dropped below,
  // building another checker throws.
  hub->resetAchievements();
  ASSERT_TRUE(hub->achievementChecker);
  EXPECT_TRUE(AchievementChecker::hasDefinitions());
  EXPECT_EQ(AchievementChecker::definitions().name(), "achievements");
  AchievementChecker::resetDefinitions();
  try {
    make<AchievementChecker>();
    // Reached only when the constructor returns. The try block is used because the message itself
    // is compared, not just the error's type.
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "assets/xml/achievements.xml: achievement data not found");
  }
}

TEST_F(OmniDataTest, InitAchievementsMergesTheUserFile) {
  hub->initAchievements();
  ASSERT_TRUE(hub->achievementChecker);
  // An id the checker does not know counts as locked, so a missing record cannot crash the test.
  auto unlocked = [&](const char* id) {
    auto record = hub->achievementChecker->getAchievement(id);
    return record && record->achieved;
  };
  EXPECT_FALSE(unlocked("WIN_FIRST"));
  EXPECT_TRUE(hub->crashReporter->session.files.empty());

  std::filesystem::create_directories(appData());
  // The file spells the id in lower case and the checker is asked in upper case, so the merge has
  // to bridge the two. The report receives the file's text unchanged.
  const std::string stored = "<data><achievement id='win_first' achieved='true'/></data>";
  std::ofstream(appData() + "/achievements.xml") << stored;
  hub->initAchievements();
  EXPECT_TRUE(unlocked("WIN_FIRST"));
  EXPECT_FALSE(unlocked("MENU_TIPS"));
  EXPECT_EQ(hub->crashReporter->session.files.at("achievements.xml"), stored);

  // A damaged file merges nothing and goes into no report: it is kept aside, named on stderr
  // and in a notice, and the checker keeps what it had.
  hub->crashReporter->session.files.clear();
  (void)KeptFiles::takeFileNotices();
  const std::string file = UU::fetchPath("save") + "achievements.xml";
  // Cut before the closing tag, so the achievement in it is readable but the document is not:
  // MENU_TIPS must stay locked.
  const std::string cut = "<data><achievement id='menu_tips' achieved='true'/>";
  // One "<" and MAX_ACHIEVEMENTS_BYTES blanks come to one byte over the limit.
  const std::string big = "<" + std::string(OmniData::MAX_ACHIEVEMENTS_BYTES, ' ');
  // Each damaged text is paired with words that the line on stderr must contain.
  const std::pair<std::string, std::string> damages[] = {
      {cut, "(" + file},
      {"", "empty"},
      {"<html><achievement id='menu_tips' achieved='true'/></html>",
       ": the root element is <html>, not <data>"},
      {big, ": holds " + std::to_string(big.size()) + " bytes, more than the " +
                std::to_string(OmniData::MAX_ACHIEVEMENTS_BYTES) + " it may have"}};
  size_t kept = 0;
  for (const auto& [bytes, why] : damages) {
    SCOPED_TRACE(why);
    // Binary mode keeps line ends untouched, so the copy kept aside can be compared byte for byte.
    std::ofstream(appData() + "/achievements.xml", std::ios::binary) << bytes;
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(hub->initAchievements());
    const std::string err = ::testing::internal::GetCapturedStderr();
    const auto copies = vellum::core::DurableFile::keptAside(file);
    // Every round adds one copy until the maximum is reached, after which the count stays there;
    // the newest is last in the list.
    ASSERT_EQ(copies.size(), std::min<size_t>(++kept, vellum::core::DurableFile::MAX_KEPT_ASIDE));
    std::ifstream in(copies.back(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "kept whole";
    EXPECT_FALSE(std::filesystem::exists(file)) << "moved, so the next save starts afresh";
    EXPECT_NE(err.find(file + " could not be read"), std::string::npos) << err;
    EXPECT_NE(err.find(why), std::string::npos) << err;
    EXPECT_NE(err.find(copies.back()), std::string::npos) << err;
    // Taking the notices also empties them, so each round must find exactly its own one.
    EXPECT_EQ(KeptFiles::takeFileNotices().size(), 1u);
    EXPECT_FALSE(unlocked("MENU_TIPS"));
    EXPECT_TRUE(unlocked("WIN_FIRST")) << "the checker keeps what it had";
    EXPECT_TRUE(hub->crashReporter->session.files.empty());
  }
}

TEST_F(OmniDataTest, CrashReplayGoesIntoTheReportWhenAskedFor) {
  auto oldGame = kite::KtG::game;
  auto game = make<kite::KtGame>();
  game->_replay = make<kite::system::replay::KtReplay>();
  game->_replay->create(5);
  game->_replay->addRecord(make<kite::system::replay::FrameRecord>());
  game->recording = true;
  kite::KtG::game = game;
  // A reference into the reporter's map, so it shows what postCrash adds later.
  auto& files = hub->crashReporter->session.files;

  hub->crashReporter->postCrash(*hub->crashReporter);  // no options: nothing asked for
  EXPECT_TRUE(game->recording);
  EXPECT_EQ(files.count("replay.fgr"), 0u);

  // "logging.crash.log.replay" on.
  vellum::core::Dynamic tree = true;
  // Built from the inside out: true is wrapped in "replay" first and in "logging" last, which
  // gives the nested path.
  for (const char* key : {"replay", "log", "crash", "logging"}) {
    auto level = vellum::core::Dynamic::map();
    level->set(key, tree);
    tree = vellum::core::Dynamic(level);
  }
  hub->options = make<OptionsData>(tree);
  hub->crashReporter->postCrash(*hub->crashReporter);
  // Put back before the checks, because files.at() throws when the entry is missing and would skip
  // anything after it.
  kite::KtG::game = oldGame;
  EXPECT_FALSE(game->recording);
  // The 5 passed to create() comes first, then one line for the single record added.
  EXPECT_EQ(files.at("replay.fgr"), "5\n0km\n");
}

}  // namespace
}  // namespace com::corvanta::vexil
