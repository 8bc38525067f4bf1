// The main class's routing at the end of a battle and of a story step: the screen asked for,
// what was marked started, how often the game was saved through the atomic writer (counted off
// the save folder's renames) and the trace a dead end leaves.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kite/KtGame.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Cutscene_Placeholder.h"
#include "vexil/screens/State_PuppetShow.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
namespace fs = std::filesystem;

// Counts the files the atomic writer put in place in one folder: each write ends in a rename
// onto the file's name.
class WriteCounter {
 public:
  explicit WriteCounter(const std::string& folder)
      : _fd(inotify_init1(IN_NONBLOCK)), _watch(inotify_add_watch(_fd, folder.c_str(), IN_MOVED_TO)) {}
  ~WriteCounter() { close(_fd); }
  bool watching() const { return _fd >= 0 && _watch >= 0; }
  // The writes since the last take, by file name.
  std::map<std::string, int> take() {
    std::map<std::string, int> out;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(_fd, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (e->len) ++out[e->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    return out;
  }

 private:
  int _fd;
  int _watch;
};

class CountingSounds : public SoundManager {
 public:
  int32_t loopStops = 0;
  void killLoopingSFX() override { ++loopStops; }
};

// A campaign whose marking of a started scene fails while `fails` is set, as a broken hand-over
// to the next screen would.
class FailingProgress : public GameProgress {
 public:
  bool fails = false;
  void startedCutscene(const std::string& name) override {
    if (fails) throw vellum::core::Error("no room for " + name);
    GameProgress::startedCutscene(name);
  }
  void startedPuppetShow(const std::string& name) override {
    if (fails) throw vellum::core::Error("no room for " + name);
    GameProgress::startedPuppetShow(name);
  }
};

class MainScreenFlowTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    progress = make<FailingProgress>();
    hub->gameProgress_normal = progress;
    hub->PLAY_PLUS = false;
    sounds = make<CountingSounds>();
    SoundManager::GAME = sounds;
    oldScreen = Main::last_screen;
    oldTown = Main::last_town;
    oldSlot = Main::activeSaveSlot;
    oldFake = Main::FAKE_CUTSCENES;
    oldPaths = hub->paths;
    Main::FAKE_CUTSCENES = false;
    // The saves go to a folder of the test's own, in slot 1.
    folder = temp.path();
    auto tree = Dynamic::map();
    tree->set("save", folder.string() + "/");
    tree->set("mods", std::string());
    hub->paths = make<OptionsData>(Dynamic(tree));
    AchievementChecker::resetDefinitions();
    hub->resetAchievements();
    Main::activeSaveSlot = 1;
    writes = std::make_unique<WriteCounter>(folder.string());
    ASSERT_TRUE(writes->watching());
    requested();  // the game's own first screen
    here = KtG::get_state();
  }
  void TearDown() override {
    vellum::core::BackgroundWriter::flush();
    writes.reset();
    Main::last_screen = oldScreen;
    Main::last_town = oldTown;
    Main::activeSaveSlot = oldSlot;
    Main::FAKE_CUTSCENES = oldFake;
    hub->paths = oldPaths;
    AchievementChecker::resetDefinitions();
    fs::remove_all(folder);
    BattleScreenFixture::TearDown();
  }

  // The screen the engine was asked to switch to, taken out of the request so it is never
  // entered; none when nothing was asked.
  Ref<kite::KtState> requested() {
    auto next = KtG::game->_requestedState;
    KtG::game->_requestedState = nullptr;
    return next;
  }
  // How many saves ran since the last call: a save writes the slot, and with both of its
  // flags the achievements, once each, and the options where a value of them changed.
  int32_t saves() {
    vellum::core::BackgroundWriter::flush();
    auto counted = writes->take();
    const int32_t slot = counted["SAVE_SLOT_1.evg"];
    EXPECT_LE(counted["options.xml"], slot) << "a save writes the options at most once";
    EXPECT_EQ(counted["achievements.xml"], slot) << "every save writes the achievements";
    return slot;
  }
  static Ref<RewardParameters> record(bool victory, bool gameOver) {
    auto r = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), victory,
                                    false, 1.0, 2.0, nullptr);
    r->gameOver = gameOver;
    r->gameOverScene = "gameover_ford";
    return r;
  }
  // What a routing asked for, in one line: "cutscene <id> special", "placeholder <id>",
  // "puppetshow <id> special", "town <id> <a> <b>", "transition[ record]" or "none".
  std::string describe(const Ref<kite::KtState>& next, const Ref<RewardParameters>& r = nullptr) {
    if (!next) return "none";
    if (auto c = cast<State_Cutscene>(next))
      return "cutscene " + c->sceneId.value_or("?") + (c->isGameOver || c->isEnding ? " special" : "");
    if (auto p = cast<State_Cutscene_Placeholder>(next)) return "placeholder " + p->_scene;
    if (auto p = cast<State_PuppetShow>(next))
      return "puppetshow " + p->currScene + (p->isGameOver || p->isEnding ? " special" : "");
    if (auto t = cast<State_Town>(next)) return "town " + t->town_id + " " + t->param_a + " " + t->param_b;
    if (auto t = cast<State_Transition>(next))
      return std::string("transition") + (t->_rewardData && t->_rewardData == r ? " record" : "");
    return next->getClass().simpleName();
  }

  Ref<FailingProgress> progress;
  Ref<CountingSounds> sounds;
  Ref<kite::KtState> here;
  std::unique_ptr<WriteCounter> writes;
  testfiles::TempFolder temp{"flow"};
  fs::path folder;
  std::string oldScreen;
  std::optional<std::string> oldTown;
  int32_t oldSlot = 0;
  bool oldFake = false;
  Ref<OptionsData> oldPaths;
};

TEST_F(MainScreenFlowTest, ALostGameOverPlaysItsSceneAndRecordsNothing) {
  struct Case {
    const char* what;
    Ref<RewardParameters> record;
    bool fake;
    std::string next;
    bool booked;  // the record carries the reward list: the results were booked
    int32_t saves;
  };
  const Case cases[] = {
      {"no record", nullptr, false, "transition", false, 0},
      {"a plain defeat", record(false, false), false, "transition record", true, 0},
      {"a lost game over", record(false, true), false, "cutscene gameover_ford special", false, 1},
      {"a lost game over, scenes faked", record(false, true), true, "placeholder gameover_ford", false, 1},
      {"a won game over", record(true, true), false, "transition record", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Main::FAKE_CUTSCENES = c.fake;
    progress->list_cutscenes_started.clear();
    const auto old = std::make_shared<std::vector<Ref<ScenarioReward>>>(1, make<ScenarioReward>());
    hub->list_rewards = old;
    Main::endBattle(c.record);
    EXPECT_EQ(describe(requested(), c.record), c.next);
    ASSERT_TRUE(hub->list_rewards);
    EXPECT_NE(hub->list_rewards, old) << "the reward list starts anew";
    EXPECT_EQ(old->size(), 1u);
    if (!c.booked) {
      EXPECT_TRUE(hub->list_rewards->empty());
    }
    if (c.record) {
      EXPECT_EQ(c.record->list_rewards != nullptr, c.booked);
    }
    const bool scene = c.next.find("gameover_ford") != std::string::npos;
    EXPECT_EQ(progress->list_cutscenes_started,
              scene ? std::vector<std::string>{"gameover_ford"} : std::vector<std::string>{});
    EXPECT_EQ(saves(), c.saves) << "only the scene's start saves";
  }
  EXPECT_EQ(progress->currPos, 0) << "no position recorded";
}

TEST_F(MainScreenFlowTest, AStoryStepEndsByWhereTheChainStartedAndTheWordItEndsOn) {
  struct Case {
    const char* lastScreen;
    const char* word;
    std::string next;
    int32_t saves;  // the step's own, and the next scene's start
    const char* trace;  // a piece of the one trace line, or none
  };
  const Case cases[] = {
      {"", "finish", "cutscene ending_a special", 2, nullptr},
      {"overworld", "finish", "cutscene ending_a special", 2, nullptr},
      {"overworld", "finishpuppet", "puppetshow ending_a special", 2, nullptr},
      {"", "finishpuppet", "puppetshow ending_a special", 2, nullptr},
      {"overworld", "ending", "transition", 1, nullptr},
      {"", "", "transition", 1, nullptr},
      {"town", "finish", "town millbrook finish ending_a", 1, nullptr},
      {"town", "finishpuppet", "town millbrook finishpuppet ending_a", 1, nullptr},
      {"town_recruit", "finish", "none", 1, "\"town_recruit\""},
      {"party", "finishpuppet", "none", 1, "\"party\""},
  };
  Main::last_town = "millbrook";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lastScreen) + " / " + c.word);
    Main::last_screen = c.lastScreen;
    sounds->loopStops = 0;
    traces.clear();
    progress->list_cutscenes_started.clear();
    progress->list_puppets_started.clear();
    Main::endScreen(c.word, "ending_a");
    EXPECT_EQ(describe(requested()), c.next);
    EXPECT_EQ(sounds->loopStops, 1);
    EXPECT_EQ(saves(), c.saves);
    const bool cutscene = c.next.rfind("cutscene", 0) == 0;
    const bool show = c.next.rfind("puppetshow", 0) == 0;
    EXPECT_EQ(progress->list_cutscenes_started.size(), cutscene ? 1u : 0u);
    EXPECT_EQ(progress->list_puppets_started.size(), show ? 1u : 0u);
    if (c.trace) {
      ASSERT_EQ(traces.size(), 1u);
      EXPECT_NE(traces[0].find(c.trace), std::string::npos) << traces[0];
    } else {
      EXPECT_EQ(traces, std::vector<std::string>{});
    }
  }
}

// Leaving a town saves before the hub: what the visit changed is in the slot even if the
// game ends on the way to the map.
TEST_F(MainScreenFlowTest, LeavingTheTownSavesTheVisitBeforeTheHub) {
  progress->startedTown("millbrook");
  progress->secPlayed = 5;
  Main::endTownScreen();
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(describe(requested()), "transition");
  const auto slot = Main::readSaveFile(1);
  ASSERT_TRUE(slot) << "the slot reads";
  bool started = false;
  for (const auto& p : slot.element("progress").elements("pearl"))
    started = started || (p.attribute("id") == "millbrook" && p.attribute("town_started") == "true");
  EXPECT_TRUE(started) << "the visit is kept";
}

TEST_F(MainScreenFlowTest, AFailingHandOverKeepsTheScreenAndLeavesOneTraceLine) {
  progress->fails = true;
  for (const char* word : {"finish", "finishpuppet"}) {
    SCOPED_TRACE(word);
    Main::last_screen = Main::SCREEN_OVERWORLD;
    traces.clear();
    EXPECT_NO_THROW(Main::endScreen(word, "ending_a"));
    EXPECT_EQ(requested(), nullptr) << "no switch";
    EXPECT_EQ(KtG::get_state(), here) << "the screen stays";
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("no room for ending_a"), std::string::npos) << traces[0];
    EXPECT_NE(traces[0].find(word), std::string::npos) << traces[0];
    EXPECT_EQ(saves(), 1) << "the step's own save had run";
  }
}

TEST_F(MainScreenFlowTest, BothAreReachableByNameWithTheirArgumentsAsAList) {
  const auto& cls = Main::staticClass();
  auto call = [&](const char* name, vellum::core::DynamicArray args) {
    const auto* method = cls.findMethod(name);
    ASSERT_NE(method, nullptr) << name;
    auto any = make<vellum::core::Object>();
    (*method)(*any, args);
  };
  call("endBattle", {Dynamic(record(false, true))});
  EXPECT_EQ(describe(requested()), "cutscene gameover_ford special");
  Main::last_screen = Main::SCREEN_OVERWORLD;
  call("endScreen", {Dynamic("finishpuppet"), Dynamic("harrow_duel")});
  EXPECT_EQ(describe(requested()), "puppetshow harrow_duel");
  EXPECT_EQ(saves(), 3);
}

}  // namespace
}  // namespace com::corvanta::vexil
