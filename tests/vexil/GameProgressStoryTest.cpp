// The story's steps over the small map index of the campaign fixture (ford 0, mill 2, glade
// 5): requirements, actions, the chain of checks and the replay of what was left unfinished.
// The game runs on a state that logs every switch asked for and refuses it, so a test sees
// every request in order; saves are counted by the record's clock, which each save reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/GameProgressFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/HeroEntry.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_PuppetShow.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/spells/Spell.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil::test {

// Refuses every switch and keeps the screens asked for.
class StorySwitchLog : public kite::KtState {
  VELLUM_CLASS(StorySwitchLog)
 public:
  // Static because the game makes the state from its class and a test has no instance to ask. It
  // also outlives a test, so the fixture empties it before and after each one.
  static inline std::vector<vellum::core::Ref<kite::KtState>> asked;
  // Answering false keeps this state in play, so a check that asks for two screens in a row has
  // both logged here in the order asked.
  bool switchTo(const vellum::core::Ref<kite::KtState>& next) override {
    asked.push_back(next);
    return false;
  }
};

}  // namespace com::corvanta::vexil::test

VELLUM_DEFINE_CLASS(com::corvanta::vexil::test::StorySwitchLog,
                    "com.corvanta.vexil.test.StorySwitchLog", kite::KtState) {
  c.constructor();
}

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;
using SwitchLog = test::StorySwitchLog;

// Drives checkForCompletion with small stories: `table` or `step` writes the plot lines, the check
// runs them on `progress`, and a test compares plotProgressions, the screens in `asked` and the
// number of `saves`.
class GameProgressStoryTest : public test::GameProgressFixture {
 protected:
  void SetUp() override {
    GameProgressFixture::SetUp();
    savedSlot = Main::activeSaveSlot;
    Main::activeSaveSlot = 0;  // saves write no slot
    SwitchLog::asked.clear();
    start(&SwitchLog::staticClass());
    // The frames let the game bring the log up as its state. With another state in play, requests
    // would not be logged and a test expecting none would pass for the wrong reason, hence the
    // assertion below.
    frame(20);
    ASSERT_NE(cast<SwitchLog>(kite::KtG::get_state()), nullptr);
    // The same object serves as the hub's first-pass record, so actions that go through the hub
    // change the record the tests look at, unless PLAY_PLUS is set.
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->journalProgress_normal = make<JournalProgress>();
    // The table knows these two classes and the heroes below belong to them; knight is in neither
    // list, which makes it the unknown class of the tests.
    hub->list_classes = std::make_shared<std::vector<Ref<CharacterClass>>>(
        std::vector<Ref<CharacterClass>>{make<CharacterClass>("mcguffin"),
                                         make<CharacterClass>("berserker")});
    hub->party_data = make<PartyData>();
    hub->list_heroes = std::make_shared<std::vector<Ref<HeroEntry>>>(
        std::vector<Ref<HeroEntry>>{hero("keeper", "Wren", "mcguffin"),
                                    hero("ox", "Brannoc", "berserker")});
    hub->list_base_spells = std::make_shared<std::vector<Ref<Spell>>>();
    // Two spells whose ids differ only in case, so a screen for "Fire" shows that the id was taken
    // as written and not folded.
    for (const char* id : {"fire", "Fire"})
      hub->list_base_spells->push_back(make<Spell>("zap", id, 0, "1", "", 1.0, 2.0, 3.0, 0, "",
                                                   vellum::core::Dynamic(), nullptr, false,
                                                   nullptr));
    // Installed after the record is built and before `saves` is zeroed, so building it adds
    // nothing to the count.
    GameProgress::setClock([this] { return ++saves; });
    saves = 0;
  }
  void TearDown() override {
    SwitchLog::asked.clear();
    Main::activeSaveSlot = savedSlot;
    GameProgressFixture::TearDown();
  }

  static Ref<HeroEntry> hero(const char* handle, const char* name, const char* cls) {
    auto h = make<HeroEntry>();
    h->handle = handle;
    h->name = name;
    h->_class = cls;
    h->level = 1;
    return h;
  }
  // A table of plot lines written as `<plotline>` bodies; the record starts every line at its
  // first element.
  XmlElement table(const std::vector<std::string>& lines) {
    // Lines are named l0, l1 and so on by position. The text goes to the hub as well as into the
    // returned root, because fillPlotVectors is given no table while the check is handed one.
    std::string text = "<game_progression><plotlines>";
    for (size_t i = 0; i < lines.size(); ++i)
      text += "<plotline name='l" + std::to_string(i) + "'>" + lines[i] + "</plotline>";
    text += "</plotlines></game_progression>";
    hub->xml_game_progression_str = text;
    XmlElement root = XmlElement::parse(text, "story").firstElement();
    // The three vectors run in parallel, one entry for each plot line, so they are cleared
    // together and refilled. The rest of the record and the party keep what the story before left,
    // which is why tests clear pending rewards themselves between stories.
    progress->plotLines.clear();
    progress->ignoreList.clear();
    progress->plotProgressions.clear();
    progress->fillPlotVectors();
    return root;
  }
  // One element "a" with that body, going on to "b", which has nothing to test and ends.
  XmlElement step(const std::string& body) {
    // A check runs on through met steps: with its requirements met the line goes a, b, none within
    // one check, and unmet it stays at a. Tests therefore look for "none", not "b".
    return table({"<element name='a' next='b'>" + body + "</element><element name='b' next='none'/>"});
  }
  static std::string reqs(const std::string& inner) { return "<requirements>" + inner + "</requirements>"; }
  static std::string req(const std::string& type, const std::string& value) {
    return "<requirement type='" + type + "' value='" + value + "'/>";
  }
  static std::string acts(const std::string& inner) { return "<actions>" + inner + "</actions>"; }
  static std::string act(const std::string& type, const std::string& value,
                         const std::string& extra = "") {
    // Value and extra go into the tag unescaped: value must hold no apostrophe, and extra is whole
    // attributes, such as text='$GIFT'.
    return "<action type='" + type + "' value='" + value + "' " + extra + "/>";
  }
  // The screens asked for, by class and what they were opened for.
  static Texts asked() {
    // A reward screen gives its hero's handle and a space, if it has a hero, and then its thing:
    // naming ox reads "yougot ox " with the trailing space, as the thing is empty, and money reads
    // "yougot scrap,60,$GIFT". Another screen is listed by class name, so an unexpected one shows
    // in the comparison.
    Texts out;
    for (const auto& s : SwitchLog::asked) {
      if (auto c = cast<State_Cutscene>(s)) out.push_back("cutscene " + c->sceneId.value_or(""));
      else if (auto p = cast<State_PuppetShow>(s)) out.push_back("puppets " + p->currScene);
      else if (auto y = cast<State_YouGot>(s))
        out.push_back("yougot " + (y->_char ? y->_char->get_handle() + " " : std::string()) + y->_thing);
      else out.push_back(s ? s->getClass().simpleName() : "none");
    }
    return out;
  }
  // Looks the party up at each call, so it follows a test that puts a new PartyData in the hub.
  PartyData& party() { return *hub->party_data; }

  Ref<GameProgress> progress;
  int64_t saves = 0;
  int32_t savedSlot = 0;
};

// --- requirements

TEST_F(GameProgressStoryTest, EachRequirementTypeIsReadAndJudgedAsItsRowSays) {
  struct Case {
    std::string requirements;
    bool plus;  // the pass played
    bool met;
  };
  // Case matters by type: have_class, complete_pearl, extreme_pearl and location fold their value,
  // while have_hero, start_town and watch_cutscene compare it as written. have_scrap is met at
  // exactly 600, and an empty amount asks for nothing. A class without a count needs one member.
  // With its specifications skipped, have_all_items has nothing left to fail on and have_any_item
  // nothing to find. An unknown type counts as met, yet config_var does not.
  const std::vector<Case> cases = {
      {"", false, true},
      {"<requirements/>", false, true},
      {reqs(req("config_var", "anything")), false, false},
      {reqs(req("GAME_TYPE", "Plus")), true, true},
      {reqs(req("game_type", "plus")), false, false},
      {reqs(req("game_type", "first")), false, true},
      {reqs(req("game_type", "first")), true, false},
      {reqs(req("have_class", "Berserker:1")), false, true},
      {reqs(req("have_class", "berserker:2")), false, false},
      {reqs(req("have_class", "berserker")), false, true},
      {reqs(req("have_class", "knight:1")), false, false},
      // Specifications of fewer than three parts are skipped by both.
      {reqs(req("have_all_items", "weapon_sword,charm")), false, true},
      {reqs(req("have_any_item", "weapon_sword,charm")), false, false},
      {reqs(req("have_all_items", "weapon_sword_1")), false, false},
      {reqs(req("have_scrap", "600")), false, true},
      {reqs(req("have_scrap", "601")), false, false},
      {reqs(req("have_scrap", "")), false, true},
      {reqs(req("have_hero", "mcguffin")), false, true},
      {reqs(req("have_hero", "McGuffin")), false, false},
      {reqs(req("have_hero", "berserker")), false, true},
      {reqs(req("have_hero", "Berserker")), false, false},
      {reqs(req("start_town", "mill")), false, true},
      {reqs(req("start_town", "Mill")), false, false},
      {reqs(req("start_pearl", "ford")), false, true},
      {reqs(req("watch_cutscene", "dawn")), false, true},
      {reqs(req("watch_cutscene", "Dawn")), false, false},
      {reqs(req("complete_pearl", "FORD")), false, true},
      {reqs(req("complete_pearl", "glade")), false, false},
      {reqs(req("extreme_pearl", "ford")), false, false},
      {reqs(req("extreme_pearl", "Glade")), false, true},
      {reqs(req("location", "FORD")), false, true},
      {reqs(req("location", "mill")), false, false},
      {reqs(req("no_such_type", "x")), false, true},
      {"<requirements><requirement/></requirements>", false, true},
      // Every requirement is tested; one failure is enough.
      {reqs(req("have_scrap", "500") + req("start_town", "glade")), false, false},
      {reqs(req("start_town", "glade") + req("have_scrap", "500")), false, false},
  };
  for (const auto& c : cases) {
    XmlElement root = step(c.requirements);
    hub->PLAY_PLUS = c.plus;
    party().gold = 600;
    // Each row adds the same two members to the same party again. Adding under a handle already
    // there does not pile up: the berserker:2 row is still expected to fail after several rows.
    party().addCharacter(make<Character>("berserker", "ox", "Oxley"));
    party().addCharacter(make<Character>("mcguffin", "keeper", "Wren"));
    progress->townsStarted = {"mill"};
    progress->pearlsStarted = {"ford"};
    progress->list_cutscenes = {"dawn"};
    // The casual win completes ford but is not extreme; the hard win on glade is extreme and does
    // not complete it, so the two requirements judge different results.
    progress->setPearlProgress("ford", "casual", "passed");
    progress->setPearlProgress("glade", "hard", "passed");
    progress->currPos = 0;
    // The answer tells whether a screen was asked for, not whether the requirement was met. With
    // nothing pending it is false in both cases, so the progression has to carry the verdict.
    EXPECT_FALSE(progress->checkForCompletion(root)) << c.requirements;
    EXPECT_EQ(progress->plotProgressions, Texts{c.met ? "none" : "a"}) << c.requirements;
  }
}

TEST_F(GameProgressStoryTest, ALocationOffTheSiteListIsNotMet) {
  // Three sites give positions 0 to 2; -1 and 3 lie just outside at either end. The requirement is
  // then unmet, and no error is raised.
  for (int32_t pos : {-1, 3, 40}) {
    XmlElement root = step(reqs(req("location", "ford")));
    progress->currPos = pos;
    EXPECT_FALSE(progress->checkForCompletion(root));
    EXPECT_EQ(progress->plotProgressions, Texts{"a"}) << pos;
  }
}

TEST_F(GameProgressStoryTest, OneFlagServesTheWholeCheckAndAFailureLeadsToTheReplay) {
  // Line 0 fails on its town; line 1's location matches but the flag stays false.
  XmlElement root = table({"<element name='a' next='none'>" + reqs(req("start_town", "mill")) + "</element>",
                           "<element name='a' next='none'>" + reqs(req("location", "ford")) + "</element>"});
  progress->list_cutscenes_started = {"dusk"};
  EXPECT_TRUE(progress->checkForCompletion(root)) << "the started scene is replayed";
  EXPECT_EQ(progress->plotProgressions, (Texts{"a", "a"}));
  EXPECT_EQ(asked(), Texts{"cutscene dusk"});
  saves = 0;

  // Gold enough, the town not entered: not advanced, and the reward left open comes back.
  SwitchLog::asked.clear();
  progress->list_cutscenes_started.clear();
  root = step(reqs(req("have_scrap", "500") + req("start_town", "mill")));
  party().gold = 600;
  // The gold alone would do, but with the town unmet the step must not run. The pair stored under
  // "money" comes back as a "scrap" screen with its amount and text unchanged.
  progress->list_yougot_started = {make<StructStringStringPair>("money", "40,$GIFT")};
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, Texts{"a"});
  EXPECT_EQ(asked(), Texts{"yougot scrap,40,$GIFT"});
  EXPECT_EQ(saves, 0) << "nothing advanced, nothing saved";

  // Nothing failed, every line at its end: the scene left open comes back all the same.
  SwitchLog::asked.clear();
  progress->list_yougot_started.clear();
  progress->list_cutscenes_started = {"dusk"};
  root = table({"<element name='a' next='none'/>"});
  progress->plotProgressions = {"none"};
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"cutscene dusk"});
}

TEST_F(GameProgressStoryTest, LineZeroIsTestedWhateverItsIgnoreFlagAndOtherLinesAreSkipped) {
  const std::string line = "<element name='a' next='none'/>";
  XmlElement root = table({line, line, line});
  progress->ignoreList = {true, true, false};
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", "a", "none"}));
}

TEST_F(GameProgressStoryTest, ACheckWithNothingToTestAdvancesNothingAndReplaysWhatWasLeftOpen) {
  const std::string failing = "<element name='a' next='none'>" + reqs(req("config_var", "")) + "</element>";
  XmlElement root = table({failing, failing, failing});
  // Three ways to have nothing to test: a line at its end, an empty progression, and an ignore
  // flag on a line still standing at a step.
  progress->plotProgressions = {"none", "", "a"};
  progress->ignoreList = {false, false, true};
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(saves, 0);

  // With a show and a spell both open, the show is asked for and the spell waits. Clearing the
  // show below stands for having watched it, and the next check reaches the spell.
  progress->list_puppets_started = {"play"};
  progress->list_yougot_started = {make<StructStringStringPair>("spell", "fire")};
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"puppets play"}) << "the show first, one screen a check";
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", "", "a"}));
  SwitchLog::asked.clear();
  progress->list_puppets_started.clear();
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"yougot spell,fire"});
}

// The last battle of a pass: its "Passed" recorded pending, every plot line at its end. Each
// pending win comes back at the next check, one a check, and none once paid; so do they in
// the plus pass.
TEST_F(GameProgressStoryTest, PendingWinsComeBackOnceEachWithEveryLineAtItsEnd) {
  for (const bool plus : {false, true}) {
    hub->PLAY_PLUS = plus;
    XmlElement root = table({"<element name='a' next='none'/>", "<element name='a' next='none'/>"});
    progress->plotProgressions = {"none", "none"};
    // The two values differ, because gotYouGot is given the kind and the value: paying one must
    // leave the other pending.
    const std::string first = "0,101,27.4,0,3,3,1,pass,easy,ford";
    const std::string second = "0,101,31,0,3,3,0,pass,easy,ford";
    progress->list_yougot_started = {make<StructStringStringPair>("battle", first),
                                     make<StructStringStringPair>("battle", second)};
    Texts shown;
    // Two checks show the wins and a third opens nothing and breaks out. The bound of four ends
    // the loop if a win kept coming back, and the comparison with `shown` then fails.
    for (int check = 0; check < 4; ++check) {
      SwitchLog::asked.clear();
      const bool screen = progress->checkForCompletion(root);
      EXPECT_EQ(screen, !asked().empty()) << plus << " " << check;
      if (!screen) break;
      ASSERT_FALSE(progress->list_yougot_started.empty());
      // What the party screen does as it pays the results shown.
      const std::string paid = progress->list_yougot_started.front()->b.value_or("");
      shown.push_back(paid);
      progress->gotYouGot("battle", paid);
    }
    EXPECT_EQ(shown, (Texts{first, second})) << "each shown once, plus pass " << plus;
    EXPECT_EQ(progress->plotProgressions, (Texts{"none", "none"}));
  }
}

// A step whose action shows a reward moves its line on and saves: that save holds the reward
// pending, so no write says the story moved on without it.
TEST_F(GameProgressStoryTest, TheSaveOfAStepThatShowsARewardHoldsItPending) {
  struct Case {
    std::string action;
    std::string pending;  // kind:value
  };
  // get_scrap and get_gold are both kept as "money" with amount, comma and text. get_gold cuts
  // 12.5 to 12, and without a text the comma still ends the value, giving "12,".
  const std::vector<Case> cases = {
      {act("get_scrap", "60", "text='$GIFT'"), "money:60,$GIFT"},
      {act("get_gold", "12.5"), "money:12,"},
      {act("learn_spell", "fire"), "spell:fire"},
      {act("name_hero", "berserker"), "hero:berserker"},
  };
  for (const auto& c : cases) {
    progress->list_yougot_started.clear();
    XmlElement root = table({"<element name='a' next='none'>" + acts(c.action) + "</element>"});
    Texts atSave;
    // This clock looks at the record at the moment of the save and notes the line's progression
    // before each pending pair, for example "none money:60,$GIFT": the line has moved and its
    // reward is there. A reward added after the save would leave `atSave` empty, and a second save
    // while it is pending would give a second entry.
    GameProgress::setClock([&] {
      for (const auto& p : progress->list_yougot_started)
        atSave.push_back(progress->plotProgressions[0] + " " + p->a.value_or("") + ":" +
                         p->b.value_or(""));
      return ++saves;
    });
    EXPECT_TRUE(progress->checkForCompletion(root)) << c.action;
    EXPECT_EQ(atSave, Texts{"none " + c.pending}) << c.action;
  }
  // The clock above refers to variables of the loop, so the plain counter takes its place once the
  // loop is done.
  GameProgress::setClock([this] { return ++saves; });
}

// --- actions and the chain

TEST_F(GameProgressStoryTest, ACutsceneThenGoldAsksForBothScreensInOrderAndTheSceneIsReplayedLater) {
  XmlElement root = table(
      {"<element name='a' next='none'>" +
           acts(act("show_cutscene", "Dawn") + act("get_gold", "25", "text='$PURSE'")) + "</element>",
       "<element name='w' next='none'>" + reqs(req("watch_cutscene", "dawn")) + "</element>"});
  progress->plotProgressions[1] = "";  // the waiting line joins after the scene's step
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), (Texts{"cutscene dawn", "yougot scrap,25,$PURSE"}));
  EXPECT_EQ(progress->list_cutscenes_started, Texts{"dawn"});
  EXPECT_EQ(saves, 2) << "the scene's own save, then the step's";
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", ""}));

  // A later check meets the scene unwatched and plays it again, then the gold left unpaid.
  SwitchLog::asked.clear();
  progress->plotProgressions[1] = "w";
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"cutscene dawn"});
  // The scene leaves the started list here, which frees the next replay for the gold; the gold in
  // turn goes once gotYouGot is given its pending text.
  progress->watchedCutscene("dawn");
  SwitchLog::asked.clear();
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"yougot scrap,25,$PURSE"});
  progress->gotYouGot("money", "25,$PURSE");
  SwitchLog::asked.clear();
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", "none"}));
  EXPECT_TRUE(asked().empty());
}

TEST_F(GameProgressStoryTest, AStepWithoutActionsMovesOnAndSavesAndNoneEndsTheLine) {
  // The next name is folded, so 'B' leads to b, where the check stops for want of 10 scrap; the
  // move from a is saved all the same.
  XmlElement root = table({"<element name='a' next='B'/><element name='b'>" +
                           reqs(req("have_scrap", "10")) + "</element>"});
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, Texts{"b"});
  EXPECT_EQ(saves, 1);
  // 10 is enough for 10. Element b has no next, which leaves the progression empty, while
  // next='none' further down leaves the word none.
  party().gold = 10;
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, Texts{""}) << "no next: nothing left to test";
  EXPECT_EQ(saves, 2);

  root = table({"<element name='a' next='none'/>"});
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, Texts{"none"});
  saves = 0;
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(saves, 0) << "a line at none is passed over";
}

TEST_F(GameProgressStoryTest, FeaturesAreChangedByLowerCasedNamesAndEntriesWithoutAWordAreSkipped) {
  progress->list_features_shown = {"tower:1", "moat:3"};
  progress->list_features_hidden = {"gate:2"};
  // tower:1 and gate:2 change lists with their numbers kept, and gate joins behind moat. Both moat
  // entries fall out, one for having no word and one for a word other than show or hide, so moat:3
  // stays.
  XmlElement root = step(acts(act("change_feature", "Tower:Hide,GATE:show,moat,moat:sink")));
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->list_features_shown, (Texts{"moat:3", "gate:2"}));
  EXPECT_EQ(progress->list_features_hidden, Texts{"tower:1"});
}

TEST_F(GameProgressStoryTest, SiteActionsIgnoreUnknownLevelIdsAndLinksComeAndGoInPairs) {
  // enable_pearl compares level ids as written, so "Glade" adds nothing after "glade".
  // connect_pearls folds them, needs two known sites and does not look for an existing link:
  // "FORD,mill" and "ford,mill" give (0, 2) twice. The disabled list takes names without a lookup:
  // an unknown one is kept, and one already there is not added again.
  XmlElement root = step(acts(act("enable_pearl", "nowhere") + act("enable_pearl", "glade") +
                              act("enable_pearl", "Glade") + act("connect_pearls", "ford,nowhere") +
                              act("connect_pearls", "ford") + act("connect_pearls", "FORD,mill") +
                              act("connect_pearls", "ford,mill") + act("connect_pearls", "mill,glade") +
                              act("disable_pearl", "Ford") + act("destroy_pearl", "Ford") +
                              act("disable_pearl", "nowhere")));
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->visiblePearls, std::vector<int32_t>{5}) << "level ids as written";
  auto links = [&] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& l : progress->pearlConnections) out.emplace_back(l->x, l->y);
    return out;
  };
  using Links = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(links(), (Links{{0, 2}, {0, 2}, {2, 5}}));
  EXPECT_EQ(progress->pearlsDisabled, (Texts{"Ford", "nowhere"})) << "as written, once each";

  for (const char* order : {"mill,ford", "FORD,MILL"}) {
    // (0, 2) and (2, 0) are the same link written both ways. Either order of names removes both,
    // (2, 5) stays, and the pair with an unknown site removes nothing.
    progress->pearlConnections = {make<StructIntIntPair>(0, 2), make<StructIntIntPair>(2, 5),
                                  make<StructIntIntPair>(2, 0)};
    root = step(acts(act("disconnect_pearls", order) + act("disconnect_pearls", "ford,nowhere")));
    EXPECT_FALSE(progress->checkForCompletion(root));
    EXPECT_EQ(links(), (Links{{2, 5}})) << order;
  }
}

TEST_F(GameProgressStoryTest, JournalTownAndMusicActionsChangeTheRecordsOfThePassInPlay) {
  auto plus = make<GameProgress>();
  auto plusJournal = make<JournalProgress>();
  hub->gameProgress_plus = plus;
  hub->journalProgress_plus = plusJournal;
  hub->PLAY_PLUS = true;
  // unlock_journal joins its first two parts with a colon, keeps their case and drops the third:
  // "maps,Ford,x" becomes "maps:Ford". The town scene is found in lower case, and a town given
  // without a scene is unlocked under the empty name. The last two actions ask for no screen and
  // do not stop the step.
  XmlElement root = step(acts(act("unlock_journal", "Bestiary") + act("unlock_journal", "maps,Ford,x") +
                              act("unlock_town_cutscene", "Mill,Supper") +
                              act("unlock_town_cutscene", "glade") +
                              act("suppress_music_change", "") + act("enable_skill", "x") +
                              act("no_such_action", "x")));
  // The story runs on the first pass's record while the plus pass is played.
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(*plusJournal->content_unlocked, (Texts{"Bestiary", "maps:Ford"}));
  // The first-pass records have to stay untouched although the check was run on one of them: these
  // actions choose their record by PLAY_PLUS.
  EXPECT_TRUE(hub->journalProgress_normal->content_unlocked->empty());
  EXPECT_TRUE(plus->isTownCutsceneUnlocked("mill", "supper"));
  EXPECT_TRUE(plus->isTownCutsceneUnlocked("glade", ""));
  EXPECT_TRUE(progress->list_town_cutscenes_unlocked.empty());
  EXPECT_TRUE(hub->suppress_music_change);
  EXPECT_TRUE(asked().empty());
}

TEST_F(GameProgressStoryTest, HeroActionsBuildFromTheStoryHeroesAndNameByThePass) {
  // Built with the handle of the story's berserker but renamed, so that a renaming by the action
  // can be seen. The screen has to hold this very object, not another with the same name.
  auto oxley = hero("ox", "Brannoc", "berserker")->makeCharacter();
  oxley->set_name("Oxley");
  party().addCharacter(oxley);
  XmlElement root = step(acts(act("name_hero", "Berserker")));
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(oxley->get_name(), "Brannoc") << "the first pass names the party's own hero";
  ASSERT_EQ(SwitchLog::asked.size(), 1u);
  auto got = cast<State_YouGot>(SwitchLog::asked[0]);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->_char, oxley);
  EXPECT_FALSE(got->_isRecruit);

  SwitchLog::asked.clear();
  progress->list_yougot_started.clear();  // the naming shown was taken
  hub->PLAY_PLUS = true;
  oxley->set_name("Oxley");
  // In the plus pass the action opens the screen without changing the name. The party has no
  // mcguffin, so one is built from the story hero and does not join; knight has no story hero and
  // is passed over.
  root = step(acts(act("name_hero", "berserker") + act("name_hero", "mcguffin") + act("name_hero", "knight")));
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(oxley->get_name(), "Oxley") << "the plus pass keeps the name";
  EXPECT_EQ(asked(), (Texts{"yougot ox ", "yougot keeper "})) << "no screen for an unknown class";
  EXPECT_EQ(party()._mcguffin, nullptr) << "a hero the party lacks is built for the screen only";

  SwitchLog::asked.clear();
  progress->list_yougot_started.clear();
  // An empty party, so the joining itself can be seen. get_hidden_hero adds the member with
  // isHidden set, and neither joining action opens a screen or makes up a hero for knight.
  hub->party_data = make<PartyData>();
  root = step(acts(act("get_silent_hero", "Berserker") + act("get_hidden_hero", "mcguffin") +
                   act("get_silent_hero", "knight") + act("get_hidden_hero", "knight")));
  EXPECT_FALSE(progress->checkForCompletion(root));
  auto ox = party().getCharacter("berserker", std::string("ox"));
  ASSERT_NE(ox, nullptr);
  EXPECT_EQ(ox->get_name(), "Brannoc") << "a silent hero keeps its name in the plus pass";
  ASSERT_NE(party()._mcguffin, nullptr);
  EXPECT_TRUE(party()._mcguffin->isHidden);
  EXPECT_EQ(party().countCharacters("knight"), 0);
  EXPECT_TRUE(asked().empty());

  hub->PLAY_PLUS = false;
  hub->party_data = make<PartyData>();
  root = step(acts(act("get_silent_hero", "berserker")));
  EXPECT_FALSE(progress->checkForCompletion(root));
  ox = party().getCharacter("berserker", std::string("ox"));
  ASSERT_NE(ox, nullptr);
  EXPECT_NE(ox->get_name(), "Brannoc") << "the first pass meets a stranger";
}

// The plus pass starts with the party the first pass ended with: the story's joining steps
// (as the campaign's first step runs them again) neither reset the keeper to a fresh level 1
// hero nor give the berserker its story name, and the naming screen is offered the party's own
// keeper under the name the player gave her.
TEST_F(GameProgressStoryTest, ThePlusPassKeepsTheStoryHeroesThePartyCameWith) {
  // Levels 3 and 4 and the changed names are what a hero newly built from the entry would not
  // have: it starts at level 1 under the story name.
  auto keeper = hero("keeper", "wren", "mcguffin")->makeCharacter();
  keeper->set_name("Ysolde");
  keeper->set_level(3);
  party().addCharacter(keeper);
  auto stranger = hero("ox", "brannoc", "berserker")->makeCharacter();
  stranger->set_name("Stranger");
  stranger->set_level(4);
  party().addCharacter(stranger);
  const auto names = [this] {
    Texts out;
    for (const auto& p : *party()._list_hero_names)
      out.push_back(p->a.value_or("") + ":" + p->b.value_or(""));
    return out;
  };
  const Texts before = names();

  hub->PLAY_PLUS = true;
  XmlElement root = step(acts(act("get_silent_hero", "mcguffin") + act("get_silent_hero", "berserker") +
                              act("get_hidden_hero", "berserker") + act("name_hero", "mcguffin")));
  EXPECT_TRUE(progress->checkForCompletion(root));
  // Identity is compared first, since a new keeper with the same name and level would still be a
  // replacement. get_hidden_hero finds the berserker already in the party and does not hide him
  // either.
  EXPECT_EQ(party()._mcguffin, keeper) << "the keeper is not replaced";
  EXPECT_EQ(keeper->get_name(), "Ysolde");
  EXPECT_EQ(keeper->get_level(), 3);
  EXPECT_FALSE(keeper->isHidden);
  ASSERT_EQ(party().countCharacters("berserker"), 1) << "no second berserker";
  EXPECT_EQ(party().getCharacter("berserker", std::string("ox")), stranger);
  EXPECT_EQ(stranger->get_name(), "Stranger") << "the berserker keeps the name of the first pass";
  EXPECT_EQ(stranger->get_level(), 4);
  EXPECT_FALSE(stranger->isHidden);
  EXPECT_EQ(names(), before);
  EXPECT_EQ(asked(), (Texts{"yougot keeper "}));
  ASSERT_EQ(SwitchLog::asked.size(), 1u);
  EXPECT_EQ(cast<State_YouGot>(SwitchLog::asked[0])->_char, keeper);

  // A story hero the party lacks still joins in the plus pass, and in the first pass the
  // story's step puts its stranger in as before.
  hub->party_data = make<PartyData>();
  root = step(acts(act("get_silent_hero", "berserker")));
  progress->checkForCompletion(root);
  EXPECT_EQ(party().countCharacters("berserker"), 1);
  hub->PLAY_PLUS = false;
  party().getCharacter("berserker", std::string("ox"))->set_name("Oxley");
  root = step(acts(act("get_silent_hero", "berserker")));
  progress->checkForCompletion(root);
  EXPECT_NE(party().getCharacter("berserker", std::string("ox"))->get_name(), "Oxley")
      << "the first pass renames the member as the story says";
}

// "get_money" is one of the three money actions, its text as written; "disable_classes"
// hides the lower-cased classes the table knows from the plus pass, each once, and opens no
// screen.
TEST_F(GameProgressStoryTest, GetMoneyPaysThroughTheRewardScreenAndDisableClassesHidesKnownOnes) {
  // get_money keeps 12.5 where get_gold cuts it to 12, and a comma inside the text survives. The
  // two spellings of berserker fold to one entry.
  XmlElement root = step(acts(act("get_money", "12.5", "text='$Gift,Two'") +
                              act("disable_classes", "Berserker,knight,berserker")));
  EXPECT_TRUE(progress->checkForCompletion(root));
  EXPECT_EQ(asked(), Texts{"yougot scrap,12.5,$Gift,Two"});
  ASSERT_TRUE(party().plus_classes_hidden);
  EXPECT_EQ(*party().plus_classes_hidden, Texts{"berserker"}) << "knight is no class of the table";

  SwitchLog::asked.clear();
  progress->list_yougot_started.clear();  // the reward shown was paid
  root = step(acts(act("disable_classes", "mcguffin")));
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(*party().plus_classes_hidden, (Texts{"berserker", "mcguffin"}));
}

TEST_F(GameProgressStoryTest, AnAdvanceOfAnIgnoredOrEndedLineDoesNothing) {
  XmlElement root = table({"<element name='a' next='none'/>", "<element name='a' next='none'/>"});
  progress->ignoreList = {false, true};
  EXPECT_FALSE(progress->advance(1, root));
  progress->plotProgressions[0] = "none";
  EXPECT_FALSE(progress->advance(0, root));
  EXPECT_FALSE(progress->advance(7, root));
  EXPECT_FALSE(progress->advance(-1, root));
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", "a"}));
  EXPECT_EQ(saves, 0);
  // Line 0 is never ignored: advancing it runs it.
  progress->ignoreList = {true, true};
  progress->plotProgressions[0] = "a";
  EXPECT_FALSE(progress->advance(0, root));
  EXPECT_EQ(progress->plotProgressions, (Texts{"none", "a"}));
  EXPECT_EQ(saves, 1);
}

TEST_F(GameProgressStoryTest, TheReplayPrefersPuppetsToScenesAndTakesTheFirstRewardOfAKnownKind) {
  progress->list_cutscenes_started = {"dusk"};
  progress->list_puppets_started = {"masque", "farce"};
  // Each list is cleared to reach the next choice: first the earlier of the two shows, then the
  // scene, then nothing.
  EXPECT_TRUE(progress->checkOrphanedCutscenes());
  progress->list_puppets_started.clear();
  EXPECT_TRUE(progress->checkOrphanedCutscenes());
  progress->list_cutscenes_started.clear();
  EXPECT_FALSE(progress->checkOrphanedCutscenes());
  EXPECT_EQ(asked(), (Texts{"puppets masque", "cutscene dusk"}));

  struct Case {
    std::vector<std::pair<std::string, std::string>> pending;
    std::string screen;  // empty: none reopened
    size_t booked;       // pairs no screen could show, booked as got on the way
  };
  // Money, gold and scrap all open a scrap screen. A kind the replay does not know, here item,
  // recruit or Money with a capital, is stepped over and stays pending, unbooked. A known kind
  // whose value gives nothing to show is booked: in the long row that takes the hero, the spell,
  // "no amount" and 0.5, which is under 1. Of its six pairs, the item and the 40 gold are left.
  const std::vector<Case> cases = {
      {{{"item", "weapon-sword-1-1"}, {"gold", "40,$K"}, {"spell", "fire"}}, "yougot scrap,40,$K", 0},
      {{{"spell", "fire"}, {"gold", "40"}}, "yougot spell,fire", 0},
      {{{"hero", "berserker"}}, "yougot ox ", 0},
      {{{"scrap", "12.5,a,b"}}, "yougot scrap,12.5,a,b", 0},
      {{{"Money", "5"}, {"recruit", "x"}}, "", 0},
      {{}, "", 0},
      // Each would open a screen showing nothing, again at every check.
      {{{"hero", "knight"}, {"spell", "fire,2"}, {"money", "no amount"}, {"gold", "0.5,"},
        {"item", "x"}, {"gold", "40"}},
       "yougot scrap,40,", 4},
      {{{"spell", "gone"}}, "", 1},
  };
  for (const auto& c : cases) {
    SwitchLog::asked.clear();
    progress->list_yougot_started.clear();
    for (const auto& [kind, value] : c.pending)
      progress->list_yougot_started.push_back(make<StructStringStringPair>(kind, value));
    const int64_t savesBefore = saves;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(progress->checkOrphanedYougot(), !c.screen.empty()) << c.screen;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked(), c.screen.empty() ? Texts{} : Texts{c.screen});
    EXPECT_EQ(progress->list_yougot_started.size(), c.pending.size() - c.booked)
        << "the pair shown stays, those booked go";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(c.booked)) << err;
    EXPECT_EQ(saves - savesBefore, static_cast<int64_t>(c.booked)) << "each booking is kept";
    for (const auto& p : progress->list_yougot_started)
      EXPECT_FALSE(p->a == "hero" && p->b == "knight") << "booked";
  }
  ::testing::internal::CaptureStderr();
  progress->list_yougot_started = {make<StructStringStringPair>("hero", "knight")};
  EXPECT_FALSE(progress->checkOrphanedYougot());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "the save: the pending reward hero \"knight\" names no story hero; it is booked as "
            "got\n")
      << "no slot in play";
  EXPECT_FALSE(progress->checkOrphanedYougot()) << "once booked it is gone";
}

// A story action whose reward no screen can show opens none: the chain goes on and answers
// that no screen was asked for, with one line each naming the action and the story file.
TEST_F(GameProgressStoryTest, ARewardActionWithNothingToShowOpensNoScreenAndNamesTheStoryFile) {
  // Five actions with nothing to show: "abc" and 0.5 give no amount of 1, and "fire,2" is taken
  // whole as an id. The lines come in the order of the actions, and the hero's class is named
  // folded, as "knight".
  XmlElement root = step(acts(act("name_hero", "Knight") + act("learn_spell", "gone") +
                              act("get_gold", "abc") + act("get_money", "0.5") +
                              act("learn_spell", "fire,2")));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(progress->checkForCompletion(root));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(asked().empty());
  EXPECT_EQ(progress->plotProgressions[0], "none") << "the story went on";
  EXPECT_TRUE(progress->list_yougot_started.empty());
  const std::string file = "assets/xml/game_progression.xml: ";
  EXPECT_EQ(err, file + "the action name_hero \"knight\" names no story hero; it is passed over\n" +
                     file + "the action learn_spell \"gone\" names no spell; it is passed over\n" +
                     file + "the action get_gold \"abc\" gives no amount of 1 or more; it is passed over\n" +
                     file + "the action get_money \"0.5\" gives no amount of 1 or more; it is passed over\n" +
                     file + "the action learn_spell \"fire,2\" names no spell; it is passed over\n");

  // 1 is the least amount that pays. The failed naming writes its line and the step goes on to the
  // two rewards behind it.
  root = step(acts(act("name_hero", "knight") + act("get_scrap", "1") + act("learn_spell", "fire")));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(progress->checkForCompletion(root)) << "the other rewards still open theirs";
  const std::string second = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << second;
  EXPECT_EQ(asked(), (Texts{"yougot scrap,1,", "yougot spell,fire"}));
}

TEST_F(GameProgressStoryTest, AStoryGoingRoundStopsAfterAsManyStepsAsTheTableHasWithOneTraceLine) {
  std::vector<std::string> lines;
  // Collects the trace in `lines`, a local, so the function is taken out again right after the
  // check.
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    lines.push_back(v.asString());
  });
  // Three elements allow three steps: a to b, b to a, a to b, so the line is left at b. The unmet
  // c counts towards the limit although it is not run.
  XmlElement root = table({"<element name='a' next='b'/><element name='b' next='a'/>",
                           "<element name='c' next='none'>" + reqs(req("config_var", "")) + "</element>"});
  EXPECT_FALSE(progress->checkForCompletion(root));
  vellum::core::Trace::set({});
  EXPECT_EQ(saves, 3) << "the table has three elements";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("l0"), std::string::npos) << lines[0];
  EXPECT_EQ(progress->plotProgressions, (Texts{"b", "c"}));
}

TEST_F(GameProgressStoryTest, AProgressionNamingNoElementOfItsLineIsLeftWithNothingToTest) {
  XmlElement root = table({"<element name='a' next='gone'/>", "<element name='b' next='none'/>"});
  progress->plotProgressions = {"a"};  // the second line's progression is missing
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(progress->plotProgressions, (Texts{"", ""}));
  EXPECT_EQ(saves, 1) << "the one step run";
  saves = 0;
  EXPECT_FALSE(progress->checkForCompletion(root));
  EXPECT_EQ(saves, 0);
}

TEST_F(GameProgressStoryTest, ATableWithoutPlotLinesRaisesTheReadersError) {
  // Filled by hand because this table has no lines to fill them from. With one line to test, the
  // check has to look for its elements and raises.
  progress->plotLines = {"l0"};
  progress->plotProgressions = {"a"};
  progress->ignoreList = {false};
  XmlElement root = XmlElement::parse("<game_progression/>", "story").firstElement();
  EXPECT_THROW(progress->checkForCompletion(root), vellum::core::Error);
}

TEST_F(GameProgressStoryTest, TheStepsAreReachableByNameOverTheGamesOwnTable) {
  // The returned root is dropped: the reflected call below passes no argument, and the check then
  // takes the table that `step` left in the hub.
  step(acts(act("learn_spell", "Fire")));
  using vellum::core::Reflect;
  for (const char* name : {"checkForCompletion", "advance", "checkOrphanedCutscenes",
                           "checkOrphanedYougot", "getMoney", "learnSpell", "getSilentHero",
                           "disableClasses", "getHiddenHero", "showCutscene", "nameHero"})
    EXPECT_NE(GameProgress::staticClass().findMethod(name), nullptr) << name;
  EXPECT_TRUE(Reflect::callMethod(*progress, "checkForCompletion", {}).asBool());
  EXPECT_EQ(asked(), Texts{"yougot spell,Fire"});
  SwitchLog::asked.clear();
  // The text comes first and the amount second, the reverse of the value shown, where the amount
  // precedes the text.
  Reflect::callMethod(*progress, "getMoney", {"$T", 2.5});
  EXPECT_EQ(asked(), Texts{"yougot scrap,2.5,$T"});
}

}  // namespace
}  // namespace com::corvanta::vexil
