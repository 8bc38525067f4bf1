// The achievement checker over a temporary save folder: the definitions and their refusals,
// the user file's text and merge, the evaluation pass, event unlocks, clearing, the store hooks
// (which must send nothing), the progress a new run finds, and the banners a pass raises.
#include "vexil/progress/AchievementChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "UserFoldersFixture.h"
#include "kite/KtG.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/ScreenFixture.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/util/GameInfo.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::core::Reflect;
using vellum::xml::XmlElement;

using testfiles::readAll;
using testfiles::writeAll;

// Logs every call of the store hooks and of the evaluators, in order.
class CountingChecker : public AchievementChecker {
 public:
  std::vector<std::string> calls;
  // The query is logged and then passed to the base, so its answer is the real one. The setters
  // below end at the log and do not call the base at all.
  bool API_getAchievement(const std::string& id) override {
    calls.push_back("get " + id);
    return AchievementChecker::API_getAchievement(id);
  }
  void API_setAchievement(const std::string& id) override { calls.push_back("set " + id); }
  void API_clearAchievement(const std::string& id, bool store) override {
    calls.push_back("clear " + id + (store ? " store" : ""));
  }
  void API_setStatFloat(const std::string& id, double v) override {
    calls.push_back("float " + id + "=" + Num::toText(v));
  }
  void API_setStatInt(const std::string& id, int32_t v) override {
    calls.push_back("int " + id + "=" + std::to_string(v));
  }
  void API_storeStats() override { calls.push_back("store"); }
  // The evaluators are logged instead of run. A stat therefore keeps the value a test gave it
  // through a stats pass, and the log shows which evaluator the stat's type selected.
  void checkStat_skill(const Stat& s) override { evaluated("skill", s); }
  void checkStat_beat_game(const Stat& s) override { evaluated("beat_game", s); }
  void checkStat_battle(const Stat& s) override { evaluated("battle", s); }
  void checkStat_bonus(const Stat& s) override { evaluated("bonus", s); }
  void checkStat_item(const Stat& s) override { evaluated("item", s); }
  void checkStat_stars(const Stat& s) override { evaluated("stars", s); }
  void checkStat_classes(const Stat& s) override { evaluated("classes", s); }
  void checkStat_char_stat(const Stat& s) override { evaluated("char_stat", s); }

 private:
  // Logs the evaluator's type before the stat's id, because the two can differ: a stat f of type
  // stars gives "stars f".
  void evaluated(const char* what, const Stat& s) {
    calls.push_back(std::string(what) + " " + s->data.attribute("id"));
  }
};

// Gives each test an empty set of definitions and a save folder of its own. Definitions are held
// statically, beyond the life of a checker, so they are dropped both before and after a test;
// otherwise one test's records would reach the next.
class AchievementCheckerTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    saves = root / "saves";
    setPaths(saves.string() + "/", "");
    AchievementChecker::resetDefinitions();
  }
  void TearDown() override {
    AchievementChecker::resetDefinitions();
    UserFoldersFixture::TearDown();
  }
  // A checker of these definitions, the hub's, whose saves go to the temporary folder.
  Ref<CountingChecker> build(const std::string& body, const std::string& root = "achievements") {
    // The definitions of an earlier build in the same test have to go before the constructor reads
    // the new ones. The name "defs.xml" passed to the parse is what the refusal messages begin
    // with.
    AchievementChecker::resetDefinitions();
    auto c = make<CountingChecker>(
        XmlElement::parse("<" + root + ">" + body + "</" + root + ">", "defs.xml").firstElement());
    hub->achievementChecker = c;
    return c;
  }
  fs::path file() const { return saves / "achievements.xml"; }
  // Tells whether a save was made since the last call. The flush waits for the background writer,
  // without which a save still under way would look like none. Removing the file makes the next
  // answer independent of this one, so some tests call this only to clear the folder.
  bool saved() {
    vellum::core::BackgroundWriter::flush();
    const bool was = fs::exists(file());
    fs::remove(file());
    return was;
  }
  fs::path saves;
};

TEST_F(AchievementCheckerTest, DefinitionsAreReadAsWritten) {
  struct Range {
    const char* text;
    double min, max;
  };
  const double nan = std::nan("");
  // A range counts only when it has exactly two parts around a dash. "5" has one and "0-1-5" has
  // three, so both fall back to 0 to 1, as the empty text does. Each part is read by itself: "x-3"
  // yields NaN as its start but still 3 as its end.
  const Range ranges[] = {{"2-10", 2, 10}, {"5", 0, 1},     {"0-1-5", 0, 1},
                          {"", 0, 1},      {"x-3", nan, 3}, {"1.5-2.25", 1.5, 2.25}};
  std::string body;
  for (size_t i = 0; i < std::size(ranges); ++i)
    body += "<achievement id='r" + std::to_string(i) + "' range='" + ranges[i].text + "'/>";
  body +=
      "<achievement id='Full' range='0-1' stat='kills' title='$T' desc='$D' difficulty='hard' "
      "sort='12ab'/>"
      "<achievement id='twice' range='0-1' stat='old'/><achievement id='twice' range='0-1' "
      "stat='new' sort='-4'/><other id='r0'/>"
      "<stat id='f_caps' float='TRUE'/><stat id='f_true' float='true'/>"
      "<stat id='f_word' float='yes'/><stat id='f_none'/>";
  // The root element's name plays no part in reading the definitions.
  auto c = build(body, "anything");
  for (size_t i = 0; i < std::size(ranges); ++i) {
    SCOPED_TRACE(ranges[i].text);
    auto r = c->getAchievement("r" + std::to_string(i));
    ASSERT_TRUE(r);
    // NaN compares unequal to itself, so that case needs a test of its own.
    if (std::isnan(ranges[i].min))
      EXPECT_TRUE(std::isnan(r->min));
    else
      EXPECT_EQ(r->min, ranges[i].min);
    EXPECT_EQ(r->max, ranges[i].max);
    EXPECT_EQ(r->sort, 0) << "no sort";
    EXPECT_EQ(r->value, 0);
    EXPECT_FALSE(r->achieved);
  }
  auto full = c->getAchievement("Full");
  ASSERT_TRUE(full);
  // Reading "12ab" stops at the first character that is no digit, which leaves 12.
  EXPECT_EQ(full->sort, 12);
  // The banner and the options page read the record by its field names.
  EXPECT_EQ(Reflect::getField(*full, "stat").toString(), "kills");
  EXPECT_EQ(Reflect::getField(*full, "title").toString(), "$T");
  EXPECT_EQ(Reflect::getField(*full, "desc").toString(), "$D");
  EXPECT_EQ(Reflect::getField(*full, "diff").toString(), "hard");
  EXPECT_EQ(Reflect::getField(*full, "id").toString(), "Full");
  EXPECT_FALSE(Reflect::getField(*full, "achieved").as<bool>());
  EXPECT_EQ(c->getAchievement("full"), nullptr) << "ids are exact";
  EXPECT_EQ(c->getAchievement("twice")->stat, "new") << "the later one replaces the earlier";
  EXPECT_EQ(c->getAchievement("twice")->sort, -4);
  // Six ranges plus Full and a single record for twice make eight; the element named other adds
  // nothing, although its id matches a record.
  EXPECT_EQ(c->achievements.size(), std::size(ranges) + 2) << "other elements are ignored";

  // Only the exact lower-case text "true" makes a float stat; "TRUE", "yes" and a missing
  // attribute all give an integer one.
  EXPECT_FALSE(c->getStat("f_caps")->isFloat);
  EXPECT_TRUE(c->getStat("f_true")->isFloat);
  EXPECT_FALSE(c->getStat("f_word")->isFloat);
  EXPECT_FALSE(c->getStat("f_none")->isFloat);
  EXPECT_EQ(c->getStat("f_true")->data.attribute("id"), "f_true");
  // A float stat keeps both forms of its value: -2.75 as the float and -2 as the integer.
  c->setStatValue(c->getStat("f_true"), -2.75);
  EXPECT_EQ(Reflect::getField(*c->getStat("f_true"), "value_int").as<int32_t>(), -2)
      << "truncated toward zero";
  EXPECT_EQ(c->getStatValue(c->getStat("f_true")), -2.75);
  EXPECT_EQ(c->getStatValue(c->getStat("f_none")), 0);
}

TEST_F(AchievementCheckerTest, DefinitionsWithoutARangeOrPastTheCapsAreRefused) {
  struct Case {
    std::string body, error;
  };
  std::string many, tooMany;
  // Fills the limit exactly, which is still accepted; the one element more in tooMany is refused.
  // Elements of any name count toward it, as the added x shows.
  for (size_t i = 0; i < AchievementChecker::MAX_DEFINITION_ELEMENTS; ++i) many += "<stat/>";
  tooMany = many + "<x/>";
  // The number in a message counts elements from 1 and passes over comments: the stat is 1, A is 2
  // and B is 3. A missing id is no refusal by itself, since the first record of the second case
  // has none and the error names element 2.
  const Case cases[] = {
      {"<stat id='s'/><achievement id='A' range='0-1'/><!-- --><achievement id='B' stat='s'/>",
       "defs.xml: element 3, achievement \"B\", has no range"},
      {"<achievement range='0-1'/><achievement/>",
       "defs.xml: element 2, achievement \"\", has no range"},
      {tooMany, "defs.xml: more than 10000 elements"},
      {many, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    try {
      // The refusal comes out of the constructor. In the first case A has already been read by the
      // time B fails, yet no definitions may remain, not even the valid ones before the failure.
      build(c.body);
      EXPECT_EQ(c.error, "") << "no error";
      EXPECT_TRUE(AchievementChecker::hasDefinitions());
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), c.error);
      EXPECT_FALSE(AchievementChecker::hasDefinitions()) << "nothing is kept";
    }
  }

  // The shipped file's place: over the size cap it is refused before it is read.
  AchievementChecker::resetDefinitions();
  hub->achievementChecker = nullptr;
  // The two tags add seven bytes to a filling that already equals the cap, so the file is just
  // over it while still being well-formed.
  addText("assets/xml/achievements.xml",
          "<a>" + std::string(AchievementChecker::MAX_DEFINITION_BYTES, ' ') + "</a>");
  try {
    hub->resetAchievements();
    ADD_FAILURE() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message().rfind("assets/xml/achievements.xml: ", 0), 0u) << e.message();
  }
  EXPECT_EQ(hub->achievementChecker, nullptr);
  EXPECT_FALSE(AchievementChecker::hasDefinitions());
}

TEST_F(AchievementCheckerTest, TheUserFileOnlyRaisesAndIgnoresItsStats) {
  auto c = build(
      "<achievement id='Alpha' range='0-10'/><achievement id='beta' range='0-10'/>"
      "<achievement id='gamma' range='0-10'/><achievement id='delta' range='0-10'/>"
      "<achievement id='lower' range='0-10'/><achievement id='higher' range='0-10'/>"
      "<achievement id='by_id' range='0-10'/><achievement id='odd' range='0-10'/>"
      "<stat id='kills'/>");
  // Both records start at 5, so that 2 from the file must leave the first alone and 7 must raise
  // the second.
  c->getAchievement("lower")->value = 5;
  c->getAchievement("higher")->value = 5;
  c->setStatInt(c->getStat("kills"), 2);
  // Ids match in any case. A name that is not empty is used before the id, so the second entry
  // finds beta and not "nothing"; an empty name falls back to the id. For achieved, "1" and "TRUE"
  // count as true but "yes" does not, though gamma's value 4 is still taken.
  const auto user = XmlElement::parse(
      "<data>"
      "<achievement id='ALPHA' achieved='1'/>"
      "<achievement name='Beta' id='nothing' achieved='TRUE'/>"
      "<achievement id='gamma' achieved='yes' value='4'/>"
      "<achievement id='delta' achieved='false' value='10'/>"
      "<achievement id='lower' value='2'/>"
      "<achievement id='higher' value='7'/>"
      "<achievement name='' id='by_id' value='1'/>"
      "<achievement id='odd' value='many'/>"
      "<achievement id='nobody' achieved='true'/>"
      "<stat id='kills' value='9'/>"
      "</data>",
      "achievements.xml");
  // delta is marked as not achieved, but its value 10 equals the end of its range, so the merge
  // unlocks it all the same. An entry for an unknown id such as nobody creates no record.
  c->synchAchievementsFromXML(user.firstElement());
  struct Want {
    const char* id;
    bool achieved;
    double value;
  };
  for (const Want& w : {Want{"Alpha", true, 0}, Want{"beta", true, 0}, Want{"gamma", false, 4},
                        Want{"delta", true, 10}, Want{"lower", false, 5},
                        Want{"higher", false, 7}, Want{"by_id", false, 1}}) {
    SCOPED_TRACE(w.id);
    EXPECT_EQ(c->getAchievement(w.id)->achieved, w.achieved);
    EXPECT_EQ(c->getAchievement(w.id)->value, w.value);
  }
  // A value that is no number is left out: the progress held stays, and nothing is reached.
  EXPECT_EQ(c->getAchievement("odd")->value, 0);
  EXPECT_FALSE(c->getAchievement("odd")->achieved);
  EXPECT_EQ(c->getStatValue(c->getStat("kills")), 2) << "the file's stats are not read back";
  EXPECT_EQ(c->achievements.size(), 8u);
  EXPECT_EQ(c->calls, (std::vector<std::string>{"set Alpha", "set beta", "set delta"}));
  EXPECT_FALSE(saved()) << "a merge without store saves nothing";

  // The same file again changes nothing; with store it is saved.
  const std::string text = c->saveAchievementsToXMLStr();
  // With store set, the merge saves even though it changed nothing.
  c->synchAchievementsFromXML(user, true);
  EXPECT_EQ(c->saveAchievementsToXMLStr(), text);
  EXPECT_TRUE(saved());
  c->synchAchievementsFromXML(XmlElement());
  EXPECT_EQ(c->saveAchievementsToXMLStr(), text) << "an empty element merges nothing";

  // Stat entries handed to the merge set their stat, ids in any case.
  c->calls.clear();
  // kills is an integer stat, so 4.9 becomes 4, and the store is told that truncated value. The
  // entry for an unknown stat leaves no trace in the log.
  c->synchAchievements({}, {{"KILLS", 4.9}, {"none", 1}});
  EXPECT_EQ(c->getStat("kills")->value_int, 4);
  EXPECT_EQ(c->calls, (std::vector<std::string>{"int kills=4"}));
}

// A hand-edited value that is no number the game keeps is told on stderr by the file and the
// achievement's id, once however often a save merges the file again, and left out: the progress
// held stays ("1e999" once unlocked the achievement and came back "Infinity"); a file of many
// such values is told by its first 32.
TEST_F(AchievementCheckerTest, AUserValueThatIsNoNumberIsToldByFileAndIdOnce) {
  auto c = build("<achievement id='a' range='0-100'/>");
  struct Case {
    const char* value;
    double read;  // NaN: left out
  };
  // Blanks around a number and an exponent are accepted, and so is a value below the range.
  // Trailing letters, hexadecimal, a decimal comma, words for infinity and numbers too large for a
  // double are not.
  const Case cases[] = {
      {"7", 7},          {" 2.5e1 ", 25},   {"-4", -4},      {"12abc", NAN}, {"many", NAN},
      {"", NAN},         {"nan", NAN},      {"inf", NAN},    {"0x10", NAN},  {"1,5", NAN},
      {"1e999", NAN},    {"-1e999", NAN},   {"Infinity", NAN},
  };
  const std::string source = file().string();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("value=\"") + k.value + "\"");
    const auto user = XmlElement::parse(
        std::string("<data><achievement id='a' value='") + k.value + "'/></data>", source);
    // The merge only raises, so the progress held has to lie below every readable value, -4
    // included; otherwise a value that was read properly could not be told from one left out.
    c->getAchievement("a")->value = -100;
    ::testing::internal::CaptureStderr();
    c->synchAchievementsFromXML(user.firstElement());
    // Put back before the second merge, to show that a good value is read again each time while a
    // bad one is not reported a second time.
    c->getAchievement("a")->value = -100;
    c->synchAchievementsFromXML(user.firstElement());
    const std::string err = ::testing::internal::GetCapturedStderr();
    const bool told = std::isnan(k.read);
    EXPECT_EQ(c->getAchievement("a")->value, told ? -100 : k.read) << "the progress held stays";
    const std::string line = source + ": achievement \"a\" value=\"" + k.value +
                             "\" is no finite number; it is left out\n";
    EXPECT_EQ(err, told ? line : std::string()) << "told once, by file and id";
  }
  // The range ends at 100, which none of the readable values reaches; an infinite value would have
  // passed it.
  EXPECT_FALSE(c->getAchievement("a")->achieved);

  // A new checker starts with a fresh allowance: the ten bad values reported above do not count
  // toward its 32.
  c = build("<achievement id='a' range='0-100'/>");
  std::string many = "<data>";
  for (int i = 0; i < 40; ++i) many += "<achievement id='a' value='x" + std::to_string(i) + "'/>";
  const auto user = XmlElement::parse(many + "</data>", source);
  ::testing::internal::CaptureStderr();
  c->synchAchievementsFromXML(user.firstElement());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 32) << err;
  // The values run from x0, so x31 is the 32nd and the last one reported.
  EXPECT_NE(err.find("value=\"x31\""), std::string::npos) << err;
}

TEST_F(AchievementCheckerTest, TheUserFileIsFiveLinesForOneOfEach) {
  auto c = build("<achievement id='first' range='0-1'/><stat id='kills'/>");
  c->setStatInt(c->getStat("kills"), 3);
  EXPECT_EQ(c->saveAchievementsToXMLStr(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
            "<data>\n"
            "\t<achievement id=\"first\" achieved=\"false\" value=\"0\"/>\n"
            "\t<stat id=\"kills\" value=\"3\"/>\n"
            "</data>\n");
  // Numbers as "%.15g", ids escaped; nothing at all is the one empty element.
  c = build("<achievement id='a&amp;&quot;b' range='0-9'/><stat id='f' float='true'/>");
  // The lookup takes the decoded id, with a plain ampersand and quote; the escapes appear only in
  // the saved text.
  c->getAchievement("a&\"b")->value = 2.5;
  c->setStatValue(c->getStat("f"), -4);
  EXPECT_EQ(c->saveAchievementsToXMLStr(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n"
            "\t<achievement id=\"a&amp;&quot;b\" achieved=\"false\" value=\"2.5\"/>\n"
            "\t<stat id=\"f\" value=\"-4\"/>\n</data>\n");
  // An element that is neither a record nor a stat leaves nothing to write, so the data element
  // has no children.
  c = build("<other/>");
  EXPECT_EQ(c->saveAchievementsToXMLStr(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data/>\n");
}

TEST_F(AchievementCheckerTest, TheListIsBySortAndHoldsTheLiveRecords) {
  auto c = build(
      "<achievement id='a' range='0-1' sort='3'/><achievement id='b' range='0-1' sort='1'/>"
      "<achievement id='c' range='0-1' sort='2'/><stat id='s'/><stat id='t'/>");
  auto list = c->getAchievements_unsafe();
  ASSERT_EQ(list.size(), 3u);
  // The sort numbers 1, 2 and 3 belong to b, c and a, so neither the order written nor the order
  // by id would pass.
  EXPECT_EQ(list[0]->id, "b");
  EXPECT_EQ(list[1]->id, "c");
  EXPECT_EQ(list[2]->id, "a");
  list[0]->achieved = true;
  EXPECT_TRUE(c->getAchievement("b")->achieved) << "not a copy";
  EXPECT_EQ(c->getStats_unsafe().size(), 2u);
  EXPECT_EQ(c->getStats_unsafe()[0], c->getStat("s"));
}

TEST_F(AchievementCheckerTest, APassUnlocksWhatItsStatReachedInSortOrderAndSaves) {
  // nostat has a range of 0-0 and the lowest sort number. If it were evaluated at all, a value of
  // 0 would already reach its end and it would be unlocked first; staying locked shows that a
  // record without its stat is skipped.
  auto c = build(
      "<achievement id='exact' stat='f' range='0-1' sort='1'/>"
      "<achievement id='below' stat='g' range='0-1' sort='2'/>"
      "<achievement id='fallen' stat='h' range='0-5' sort='3'/>"
      "<achievement id='a100' stat='count' range='0-100' sort='10'/>"
      "<achievement id='z10' stat='count' range='0-10' sort='11'/>"
      "<achievement id='m50' stat='count' range='0-50' sort='12'/>"
      "<achievement id='nostat' stat='gone' range='0-0' sort='0'/>"
      "<stat id='f' float='true'/><stat id='g' float='true'/><stat id='h'/><stat id='count'/>");
  c->setStatValue(c->getStat("f"), 1);
  c->setStatValue(c->getStat("g"), 1 - 1e-9);
  c->setStatInt(c->getStat("h"), 2);
  // One stat serves three records: 60 reaches the ends 10 and 50 but not 100. By id, m50 would
  // come before z10, while by sort number z10 comes first.
  c->setStatInt(c->getStat("count"), 60);
  // Already achieved, but its stat stands at 2 of 5. The pass neither takes the unlock back nor
  // reports it to the store, which is why fallen is missing from the calls expected below.
  c->getAchievement("fallen")->achieved = true;
  c->updateAchievements();
  EXPECT_TRUE(c->getAchievement("exact")->achieved) << "exactly at max";
  EXPECT_FALSE(c->getAchievement("below")->achieved) << "a fraction below";
  EXPECT_EQ(c->getAchievement("below")->value, 1 - 1e-9);
  EXPECT_TRUE(c->getAchievement("fallen")->achieved) << "an unlock stays";
  EXPECT_EQ(c->getAchievement("fallen")->value, 2) << "its value follows the stat";
  EXPECT_FALSE(c->getAchievement("nostat")->achieved) << "no stat, no evaluation";
  EXPECT_FALSE(c->getAchievement("a100")->achieved);
  EXPECT_EQ(c->getAchievement("a100")->value, 60);
  // The store is asked about every reached record, which it never holds, in sort order; it
  // stores once when the queue runs dry.
  EXPECT_EQ(c->calls, (std::vector<std::string>{"get exact", "set exact", "get z10", "set z10",
                                                "get m50", "set m50", "store"}));
  EXPECT_TRUE(c->processAchievements.empty());
  // Read before saved(), which removes the file. The value is written as 60 although the range
  // ends at 10: progress is not cut down to the range.
  EXPECT_NE(readAll(file()).find("id=\"z10\" achieved=\"true\" value=\"60\""), std::string::npos);
  EXPECT_TRUE(saved());

  // Already achieved records are reported to the store again by each pass.
  c->calls.clear();
  c->updateAchievements();
  // The same three pairs of get and set, for exact, z10 and m50, and one store at the end.
  EXPECT_EQ(c->calls.size(), 7u);
  EXPECT_TRUE(saved());
}

TEST_F(AchievementCheckerTest, TheStatsPassRunsTheEvaluatorOfEachTypeAndReportsEveryStat) {
  std::string body;
  const char* types[] = {"char_stat", "classes", "stars",     "item",       "bonus",
                         "battle",    "beat_game", "skill", "menu_event", "battle_event", "odd"};
  // Each type gets a stat whose id equals the type and a record a_ plus the type, which fixes the
  // order of the log: the pass goes through the records by id, not through the stats.
  for (const char* t : types)
    body += std::string("<achievement id='a_") + t + "' stat='" + t + "' range='0-1'/><stat id='" +
            t + "' type='" + t + "'/>";
  // These sort after the a_ records. frac reaches the stars evaluator through a float stat with
  // another id, lost has no stat and is passed over, and shared brings the battle stat up a second
  // time at the very end.
  body += "<achievement id='shared' stat='battle' range='0-5'/>"
          "<achievement id='lost' stat='none' range='0-1'/><stat id='f' type='stars' float='true'/>"
          "<achievement id='frac' stat='f' range='0-1'/>";
  auto c = build(body);
  // No evaluator belongs to an event stat, so the 1 set here comes out unchanged as "int
  // menu_event=1".
  c->setStatInt(c->getStat("menu_event"), 1);
  c->setStatValue(c->getStat("f"), 0.25);
  c->updateStats();
  // Map order: the records by id; a stat named twice is computed and reported twice, a
  // record without its stat is skipped and the event stats are only reported.
  const std::vector<std::string> want = {
      "battle battle",       "int battle=0",    "int battle_event=0", "beat_game beat_game",
      "int beat_game=0",     "bonus bonus",     "int bonus=0",        "char_stat char_stat",
      "int char_stat=0",     "classes classes", "int classes=0",      "item item",
      "int item=0",          "int menu_event=1", "int odd=0",         "skill skill",
      "int skill=0",         "stars stars",     "int stars=0",        "stars f",
      "float f=0.25",        "battle battle",   "int battle=0"};
  // The list has neither "get" nor "set": this pass computes and reports stats but unlocks
  // nothing, which is left to updateAchievements.
  EXPECT_EQ(c->calls, want);
  EXPECT_FALSE(saved()) << "the stats pass saves nothing";
}

TEST_F(AchievementCheckerTest, AnEventUnlockRaisesTheStatAndSavesWhenSomethingChanged) {
  auto c = build(
      "<achievement id='at' stat='s' range='0-3'/>"
      "<achievement id='frac_int' stat='i' range='0-2.7'/>"
      "<achievement id='frac_float' stat='f' range='0-2.7'/>"
      "<achievement id='nostat' stat='missing' range='0-1'/>"
      "<stat id='s'/><stat id='i'/><stat id='f' float='true'/>");
  auto at = c->getAchievement("at");
  struct Case {
    const char* what;
    const char* id;
    bool achievedBefore;
    int32_t statBefore;
    bool save;
    std::vector<std::string> calls;
  };
  // A save is expected when either the record or its stat changed. The store is told even when
  // nothing did, and a record that was still locked gives two "set" calls instead of one. Ids are
  // exact here, so "AT" does not find at and leaves the log empty.
  const Case cases[] = {
      {"achieved, stat at max: nothing changes", "at", true, 3, false, {"int s=3", "set at"}},
      {"achieved, stat below: raised and saved", "at", true, 1, true, {"int s=3", "set at"}},
      {"locked: unlocked and saved", "at", false, 3, true, {"int s=3", "set at", "set at"}},
      {"no stat: unlocked and saved", "nostat", false, 0, true, {"set nostat", "set nostat"}},
      {"an unknown id", "AT", false, 0, false, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    at->achieved = k.achievedBefore;
    c->setStatInt(c->getStat("s"), k.statBefore);
    c->calls.clear();
    // Called only to remove a file left by the case before, so that the check after the unlock
    // sees this case's save alone.
    saved();
    c->unlockAchievement(k.id);
    EXPECT_EQ(saved(), k.save);
    EXPECT_EQ(c->calls, k.calls);
    // In the cases of another id the stat s starts at 0 and must stay there; in all cases of at it
    // ends at 3, the end of the range, whether it had to be raised or not.
    EXPECT_EQ(c->getStat("s")->value_int, k.statBefore == 0 && std::string(k.id) != "at" ? 0 : 3);
  }
  EXPECT_TRUE(c->getAchievement("nostat")->achieved);
  EXPECT_EQ(c->getAchievement("at")->value, 0) << "the record's value waits for a pass";

  c->unlockAchievement("frac_int");
  // An integer stat drops the fraction in both of its fields, so it ends at 2, short of the
  // range's end at 2.7. The float stat below keeps 2.7 and holds 2 only in its integer field.
  EXPECT_EQ(c->getStat("i")->value_int, 2) << "2.7 on an integer stat";
  EXPECT_EQ(c->getStat("i")->value_float, 2);
  c->unlockAchievement("frac_float");
  EXPECT_EQ(c->getStat("f")->value_float, 2.7);
  EXPECT_EQ(c->getStat("f")->value_int, 2);
  EXPECT_TRUE(c->getAchievement("frac_float")->achieved);
}

TEST_F(AchievementCheckerTest, ABoostUnlocksItsLevelOnlyWhereTheDefinitionsHaveIt) {
  hub->resetAchievements();  // the shipped definitions
  auto c = hub->achievementChecker;
  ASSERT_TRUE(c->getAchievement("BOOST_TECH_3"));
  const size_t records = c->achievements.size();
  // One level past the last, a known id in the wrong case, and an id without its number: none may
  // unlock a record or cause a save.
  for (const char* id : {"BOOST_TECH_4", "boost_tech_3", "BOOST_TECH_"}) {
    c->unlockAchievement(id);
    EXPECT_FALSE(saved()) << id;
  }
  EXPECT_FALSE(c->getAchievement("BOOST_TECH_3")->achieved);
  EXPECT_EQ(c->achievements.size(), records) << "an unknown id adds nothing";
  c->unlockAchievement("BOOST_TECH_3");
  EXPECT_TRUE(c->getAchievement("BOOST_TECH_3")->achieved);
  // The record's id is in capitals but names a stat in small letters; the unlock raises that stat
  // to the end of the range, 1.
  EXPECT_EQ(c->getStatValue(c->getStat("boost_tech_3")), 1);
  // Reaching a level does not unlock the level below it.
  EXPECT_FALSE(c->getAchievement("BOOST_TECH_2")->achieved);
  EXPECT_TRUE(saved());
}

TEST_F(AchievementCheckerTest, SettingAndClearingChangeOnlyWhatTheyMayAndSaveNothing) {
  auto c = build("<achievement id='x' range='2-10'/><achievement id='y' range='0-1'/>");
  EXPECT_TRUE(c->setAchievement("x", true));
  EXPECT_FALSE(c->setAchievement("x")) << "already achieved";
  EXPECT_FALSE(c->setAchievement("nobody"));
  EXPECT_EQ(c->calls, (std::vector<std::string>{"set x"}));

  auto x = c->getAchievement("x");
  x->value = 7;
  // The second argument asks for the store to be cleared and the third for the record itself. The
  // result is true if either took effect, so a locked record gives false here but true once the
  // store is included.
  EXPECT_FALSE(c->clearAchievement("y", false, true)) << "a locked record is not changed";
  EXPECT_TRUE(c->clearAchievement("y", true, true, true)) << "but the store clears";
  EXPECT_FALSE(c->clearAchievement("nobody", true, true));
  EXPECT_FALSE(c->clearAchievement("x", false, false));
  EXPECT_TRUE(x->achieved);
  EXPECT_TRUE(c->clearAchievement("x", false, true));
  EXPECT_FALSE(x->achieved);
  // Clearing takes the value from 7 to the start of the range 2-10, which is 2 and not 0.
  EXPECT_EQ(x->value, 2) << "back to the range's start";
  // The reset goes through every record and clears each in the store, including y, which was never
  // unlocked.
  c->API_resetAchievements();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"set x", "clear y store", "clear x store",
                                                "clear y store"}));
  EXPECT_FALSE(saved());
}

TEST_F(AchievementCheckerTest, TheStoreHooksAnswerThatThereIsNoStore) {
  // Uses the base class itself, since the logging one replaces most of the hooks whose answers are
  // wanted here.
  auto plain = make<AchievementChecker>(
      XmlElement::parse("<a><achievement id='x' range='0-1'/></a>", "defs.xml"));
  EXPECT_FALSE(plain->allowSteam());
  EXPECT_FALSE(plain->allowGOG());
  EXPECT_FALSE(plain->API_getAchievement("x"));
  EXPECT_EQ(plain->API_getStatFloat("x"), 0.0);
  EXPECT_EQ(plain->API_getStatInt("x"), 0);

  auto c = build("<achievement id='x' range='0-1'/>");
  // The flag is static and outlives the checker, so it has to be false again before the test ends.
  GameInfo::MOD_IS_ACTIVE = true;
  c->storeStats();
  EXPECT_TRUE(c->calls.empty()) << "never with a mod";
  GameInfo::MOD_IS_ACTIVE = false;
  c->storeStats();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"store"}));
}

TEST_F(AchievementCheckerTest, TheWorldMapsPassRunsOnlyWithoutAModButEventsStillUnlock) {
  auto c = build(
      "<achievement id='x' stat='s' range='0-1'/><achievement id='e' stat='m' range='0-1'/>"
      "<stat id='s' type='battle'/><stat id='m' type='menu_event'/>");
  c->setStatInt(c->getStat("s"), 1);
  auto map = make<State_Overworld>();
  GameInfo::MOD_IS_ACTIVE = true;
  // The world map finds its checker through the hub, where build() has put it. With a mod active
  // it must not even start the stats pass, hence the empty log.
  map->calculateStats();
  EXPECT_TRUE(c->calls.empty());
  EXPECT_FALSE(c->getAchievement("x")->achieved);
  EXPECT_FALSE(saved());
  c->unlockAchievement("e");
  EXPECT_TRUE(c->getAchievement("e")->achieved) << "an event unlocks with a mod too";
  EXPECT_TRUE(saved());

  GameInfo::MOD_IS_ACTIVE = false;
  c->calls.clear();
  map->calculateStats();
  EXPECT_TRUE(c->getAchievement("x")->achieved);
  // Shows a whole pass in order. First come the stats by record id: e has the event stat m, which
  // its unlock raised to 1 and which is only reported, then x has s, which is evaluated too. After
  // that both reached records go to the store, e again although it was unlocked before, and one
  // store call closes the pass.
  EXPECT_EQ(c->calls, (std::vector<std::string>{"int m=1", "battle s", "int s=1", "get e",
                                                "set e", "get x", "set x", "store"}));
  EXPECT_TRUE(saved());
}

TEST_F(AchievementCheckerTest, ProgressSurvivesIntoTheNextRun) {
  hub->initAchievements();
  auto c = hub->achievementChecker;
  c->unlockAchievement("MENU_TIPS");
  c->getAchievement("BEAT_GAME")->value = 0.5;
  c->setStatValue(c->getStat("beat_game"), 0.5);
  Main::saveAchievements();
  // The save is handed to a background writer, so the file can be relied on only after the flush.
  vellum::core::BackgroundWriter::flush();
  ASSERT_TRUE(fs::exists(file()));

  // A new run: the definitions are read again and the file merged at start-up.
  c->destroy();
  // Destroying the checker drops the static definitions with it, which forces the next start to
  // read them again.
  EXPECT_FALSE(AchievementChecker::hasDefinitions());
  hub->achievementChecker = nullptr;
  hub->initAchievements();
  // c still holds the old checker, so its memory cannot have been reused and different addresses
  // do mean different objects.
  ASSERT_NE(hub->achievementChecker, c);
  c = hub->achievementChecker;
  EXPECT_TRUE(c->getAchievement("MENU_TIPS")->achieved);
  EXPECT_EQ(c->getAchievement("BEAT_GAME")->value, 0.5);
  EXPECT_FALSE(c->getAchievement("BEAT_GAME")->achieved);
  // The saved file has a line with 0.5 for this stat too, but the merge passes over stat lines;
  // only the record's own progress comes back.
  EXPECT_EQ(c->getStatValue(c->getStat("beat_game")), 0) << "stats start afresh";
}

// A file written by this release: a new run reads it and writes its entries again unchanged,
// with a line for each record and stat the definitions have gained since.
TEST_F(AchievementCheckerTest, AStoredFileOfThisReleaseReadsBack) {
  const std::string stored = readAll(std::string(EV_SOURCE_DIR) + "/tests/data/achievements.xml");
  ASSERT_FALSE(stored.empty());
  writeAll(file(), stored);
  hub->initAchievements();
  auto c = hub->achievementChecker;
  for (const char* id : {"BOOST_TECH_1", "MENU_CONTROLS", "WIN_FIRST"})
    EXPECT_TRUE(c->getAchievement(id)->achieved) << id;
  for (const char* id : {"BEAT_GAME", "BOOST_TECH_2", "BOOST_TECH_3", "MENU_ACCESS", "MENU_TIPS",
                         "USE_TARGETS"})
    EXPECT_FALSE(c->getAchievement(id)->achieved) << id;
  EXPECT_EQ(c->getAchievement("BEAT_GAME")->value, 0.25);
  EXPECT_EQ(c->getAchievement("WIN_FIRST")->value, 1);
  const std::string again = c->saveAchievementsToXMLStr();
  std::istringstream lines(stored);
  size_t count = 0;
  // Each stored line must occur unchanged in the new text, line break included, so a longer line
  // that merely begins the same way does not count as a match.
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_NE(again.find(line + "\n"), std::string::npos) << line;
  // Lines may be added only for entries the stored file does not have. The 18 taken off are those
  // already counted among its lines: with 20 records and stats in all, the new text would be two
  // lines longer.
  EXPECT_EQ(std::count(again.begin(), again.end(), '\n'),
            static_cast<std::ptrdiff_t>(count + c->achievements.size() +
                                        c->achievementStats.size() - 18));
  // A record without any progress is written as well, locked and at 0.
  EXPECT_NE(again.find("\t<achievement id=\"NO_LEAKS\" achieved=\"false\" value=\"0\"/>\n"),
            std::string::npos);
}

// A game screen with the banners on: what a pass unlocks shows one banner a record.
class AchievementBannerTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // Banners need the popup option switched on, so the options are built by hand as nested maps;
    // a later test replaces them with default options to turn the banners off.
    auto achievements = Dynamic::map();
    achievements->set("popup", true);
    auto controls = Dynamic::map();
    controls->set("device", "keyboard");
    auto tree = Dynamic::map();
    tree->set("achievements", achievements);
    tree->set("controls", controls);
    hub->options = make<OptionsData>(Dynamic(tree));
    AchievementChecker::resetDefinitions();
    // Sort order (a100, z10, m50) differs from id order (a100, m50, z10), so the order of the
    // banners shows which one was followed. With n at 60, z10 and m50 are reached and a100 is not.
    checker = make<AchievementChecker>(XmlElement::parse(
        "<a><achievement id='a100' stat='n' range='0-100' sort='1'/>"
        "<achievement id='m50' stat='n' range='0-50' sort='3'/>"
        "<achievement id='z10' stat='n' range='0-10' sort='2'/><stat id='n'/></a>",
        "defs.xml"));
    hub->achievementChecker = checker;
    checker->setStatInt(checker->getStat("n"), 60);
    // Opened last, when the options and the checker are already in the hub.
    screen = openScreen();
  }
  void TearDown() override {
    AchievementChecker::resetDefinitions();
    ScreenFixture::TearDown();
  }
  // The queue as a pass builds it (a pass's save would leave the temporary folders).
  void queue() {
    // Queues all three records, a100 among them, although 60 does not reach its 100. Whether a
    // record is reached is decided as the queue is worked off, so a100 gets no banner.
    for (const auto& r : checker->getAchievements_unsafe())
      checker->processAchievements.push_back(r);
  }
  static Ref<vellum::core::Object> shown(size_t queued) {
    // Gives null past the end of the queue, so a missing banner fails a comparison instead of
    // reading outside the list.
    return queued < AchievementPopup::Queue.size() ? AchievementPopup::Queue[queued]->achievement
                                                   : nullptr;
  }
  Ref<AchievementChecker> checker;
  Ref<testing::RecordingScreen> screen;
};

TEST_F(AchievementBannerTest, TwoUnlocksOfOneStatShowTheirBannersInSortOrder) {
  queue();
  // One call works off the whole queue. The first unlock takes the free place as the active banner
  // and the second waits behind it, so only one is left in the popup queue.
  checker->processNextAchievement();
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->achievement, checker->getAchievement("z10"));
  EXPECT_EQ(shown(0), checker->getAchievement("m50"));
  EXPECT_EQ(AchievementPopup::Queue.size(), 1u);
}

TEST_F(AchievementBannerTest, NoPopupHoldsForTheFirstRecordOnly) {
  checker->processAchievements = {checker->getAchievement("z10"), checker->getAchievement("m50")};
  // The argument holds back z10's banner alone, and z10 is unlocked all the same. With no banner
  // showing, m50's becomes the active one at once and nothing has to wait.
  checker->processNextAchievement(true);
  EXPECT_TRUE(checker->getAchievement("z10")->achieved);
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->achievement, checker->getAchievement("m50"));
  EXPECT_TRUE(AchievementPopup::Queue.empty());
}

TEST_F(AchievementBannerTest, WithTheOptionOffNothingShowsButTheUnlocksHappen) {
  // Options without the popup entry count as banners off; the unlocking itself does not depend on
  // them.
  hub->options = make<OptionsData>();
  queue();
  checker->processNextAchievement();
  EXPECT_TRUE(checker->getAchievement("z10")->achieved);
  EXPECT_TRUE(checker->getAchievement("m50")->achieved);
  EXPECT_FALSE(AchievementPopup::ActivePopup);
}

TEST_F(AchievementBannerTest, SettingTwiceShowsOneBanner) {
  EXPECT_TRUE(checker->setAchievement("a100"));
  // The second call finds the record achieved and returns before raising a banner, or one would
  // now be waiting in the queue.
  EXPECT_FALSE(checker->setAchievement("a100"));
  ASSERT_TRUE(AchievementPopup::ActivePopup);
  EXPECT_EQ(AchievementPopup::ActivePopup->achievement, checker->getAchievement("a100"));
  EXPECT_TRUE(AchievementPopup::Queue.empty());
  // a100's banner is still showing, so one for m50 would have to wait in the queue; finding that
  // empty proves none was raised, although the unlock succeeded.
  EXPECT_TRUE(checker->setAchievement("m50", true));
  EXPECT_TRUE(AchievementPopup::Queue.empty()) << "noPopup";
}

}  // namespace
}  // namespace com::corvanta::vexil
