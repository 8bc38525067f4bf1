// Reading a save's progress section into a fresh campaign record, over the small map index
// (ford 0, mill 2, glade 5) and the two-line progression table (main, side).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/GameProgressFixture.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringStringPair.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;

// No section in these tests carries this value, so a timeLastSaved equal to it can only have come
// from the clock; a section that is read leaves its own date there, or 0 when it has none.
constexpr int64_t BUILT = 1'700'000'000'000;

// Each test writes a save as text, `section` and `doc` turn it into the data element, and `read`
// runs fromXML on a new record whose fields are then compared.
class GameProgressReadTest : public test::GameProgressFixture {
 protected:
  void SetUp() override {
    GameProgressFixture::SetUp();
    // Fixed before a test builds its first record and given up again in TearDown, because setClock
    // is static and would outlast the test.
    GameProgress::setClock([] { return BUILT; });
  }
  void TearDown() override {
    GameProgress::setClock(nullptr);
    GameProgressFixture::TearDown();
  }

  // A section that is read through: played time, a date and the four required elements.
  static std::string section(const std::string& body, const std::string& name = "progress") {
    // Time 40 and date 1000 are both non-zero because a section with neither ends at info; the
    // four empty elements are there because a missing one raises an error. `name` fills both tags,
    // so the same body can serve as progress or progress_plus.
    return "<" + name + "><info currPos='3' time_played='40' date='1000' percent='12.5'/>" + body +
           "<hidden/><shown/><you_gots/><ignore/></" + name + ">";
  }
  static XmlElement doc(const std::string& sections) {
    return XmlElement::parse("<data>" + sections + "</data>", "SAVE_SLOT_2.evg").element("data");
  }
  // The result is checked with EXPECT because ASSERT cannot stand in a function that returns a
  // value; on a wrong code the record still goes back to the test.
  Ref<GameProgress> read(const std::string& sections, const std::string& plus = "") {
    auto p = make<GameProgress>();
    EXPECT_EQ(p->fromXML(doc(sections), plus), 0);
    return p;
  }
  // Flattens each record to site id, then status: (0, 2) and (2, 1) become 0, 2, 2, 1. Comparing
  // that list checks ids, results, order and the number of records together.
  static std::vector<int32_t> statuses(const GameProgress::List<StructIntIntPair>& line) {
    std::vector<int32_t> out;
    for (const auto& r : line) {
      out.push_back(r->x);
      out.push_back(r->y);
    }
    return out;
  }
};

TEST_F(GameProgressReadTest, OnlyThePlusTextPlusInLowerCaseReadsTheSecondPassNeverFallingBack) {
  // The two sections name different sites, so the one started site tells which section was read.
  // If "_plus" fell back in the save that has no progress_plus, ford, 1000 and 40 would show up
  // below instead of the values the record was built with.
  const std::string both = section("<pearl id='ford' started='true'/>") +
                           section("<pearl id='mill' started='true'/>", "progress_plus");
  struct Case {
    std::string plus;
    Texts started;
  };
  for (const Case& c : {Case{"", {"ford"}}, Case{"_PLUS", {"ford"}}, Case{"plus", {"ford"}},
                        Case{"_plus", {"mill"}}}) {
    EXPECT_EQ(read(both, c.plus)->pearlsStarted, c.started) << c.plus;
  }
  auto untouched = read(section("<pearl id='ford' started='true'/>"), "_plus");
  EXPECT_TRUE(untouched->pearlsStarted.empty());
  EXPECT_EQ(untouched->timeLastSaved, BUILT);
  EXPECT_EQ(untouched->secPlayed, 0);
  EXPECT_FALSE(GameProgress::progOrProgPlus(doc(section("")), true));
  EXPECT_TRUE(GameProgress::progOrProgPlus(doc(section("")), false));
}

TEST_F(GameProgressReadTest, InfoIsReadAndASectionWithoutPlayOrDateEndsThere) {
  auto full = read(section(""));
  EXPECT_EQ(full->currPos, 3);
  EXPECT_EQ(full->secPlayed, 40);
  EXPECT_EQ(full->timeLastSaved, 1000);
  EXPECT_DOUBLE_EQ(full->progressPercent, 12.5);

  // Nothing past info is read, not even the required elements it lacks.
  auto idle = read("<progress><info currPos='4' time_played='0' percent='7'/>"
                   "<pearl id='ford' diff='easy' status='pass'/><cutscene id='a' watched='true'/>"
                   "</progress>");
  // Position and percent are kept although reading stops, since both stand in info and only what
  // follows it is dropped.
  EXPECT_EQ(idle->currPos, 4);
  EXPECT_DOUBLE_EQ(idle->progressPercent, 7);
  EXPECT_EQ(idle->timeLastSaved, 0);
  EXPECT_TRUE(idle->pearlEasyProgress.empty());
  EXPECT_TRUE(idle->list_cutscenes.empty());

  // Without info the section ends as well, yet the date becomes 0 and not the clock's value, which
  // sets this apart from a section that is absent.
  auto noInfo = read("<progress><pearl id='ford' started='true'/></progress>");
  EXPECT_EQ(noInfo->timeLastSaved, 0);
  EXPECT_TRUE(noInfo->pearlsStarted.empty());

  // 12.9 is cut to 12, not rounded. Being above 0 it carries reading past info even without a
  // date, so the required elements have to be here.
  auto fraction = read("<progress><info time_played='12.9'/><hidden/><shown/><you_gots/><ignore/>"
                       "</progress>");
  EXPECT_EQ(fraction->secPlayed, 12);
  EXPECT_EQ(fraction->timeLastSaved, 0);
}

TEST_F(GameProgressReadTest, ResultsCarryDownToTheEasierDifficultiesAndTheLastWriteWins) {
  struct Case {
    std::string pearls;
    std::vector<int32_t> casual, easy, medium, hard;
  };
  // Status 0 is lost, 1 passed and 2 perfect. In the fourth row easy first gets 2, then the hard
  // pass puts 1 over it; in the third the order is reversed, so casual and easy end at 2. "med"
  // reaches the medium list alone, while "Medium" carries down to casual and easy. An unknown site
  // is kept under id -1.
  const Case cases[] = {
      {"<pearl id='ford' diff='hard' status='perfect'/>", {0, 2}, {0, 2}, {0, 2}, {0, 2}},
      {"<pearl id='ford' diff='med' status='pass'/>", {}, {}, {0, 1}, {}},
      {"<pearl id='ford' diff='hard' status='pass'/><pearl id='ford' diff='easy' status='perfect'/>",
       {0, 2}, {0, 2}, {0, 1}, {0, 1}},
      {"<pearl id='ford' diff='easy' status='perfect'/><pearl id='ford' diff='hard' status='pass'/>",
       {0, 1}, {0, 1}, {0, 1}, {0, 1}},
      {"<pearl id='MILL' diff='Medium' status='PASSED'/>", {2, 1}, {2, 1}, {2, 1}, {}},
      {"<pearl id='nowhere' diff='easy' status='lost'/>", {-1, 0}, {-1, 0}, {}, {}},
      // A difficulty the game has no list for is skipped whole.
      {"<pearl id='ford' diff='special' status='pass'/>", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    auto p = read(section(c.pearls));
    EXPECT_EQ(statuses(p->pearlCasualProgress), c.casual) << c.pearls;
    EXPECT_EQ(statuses(p->pearlEasyProgress), c.easy) << c.pearls;
    EXPECT_EQ(statuses(p->pearlMedProgress), c.medium) << c.pearls;
    EXPECT_EQ(statuses(p->pearlHardProgress), c.hard) << c.pearls;
  }
}

TEST_F(GameProgressReadTest, EnteredSitesTownsCutscenesAndTriggersKeepDocumentOrder) {
  auto p = read(section(
      "<pearl id='Ford' started='TRUE' town_started='true'/><pearl id='mill' town_started='1'/>"
      "<pearl id='glade' town_started='true'/><pearl id='x' started='yes'/>"
      "<cutscene id='Intro' watched='1'/><cutscene id='Intro' watched='true'/>"
      "<cutscene id='Dance' watched='1' puppet_show='true'/>"
      "<cutscene id='Both' watched='true' started='true'/>"
      "<cutscene id='Half' started='true'/><cutscene id='Show' started='1' puppet_show='1'/>"
      "<cutscene id='Never'/>"
      "<town_cutscene_unlocked town='Mill' scene='Harvest'/>"
      "<triggers><trigger id='Gate' value='Open'/><trigger id='bell'/></triggers>"));
  EXPECT_EQ(p->pearlsStarted, (Texts{"ford"}));
  // "1" is no "true" for a mark read as folded text.
  EXPECT_EQ(p->townsStarted, (Texts{"glade"}));
  // A cutscene's mark accepts "1" as well as "true", its id keeps its case, and repeats stay.
  // Watched outranks started, so Both is in the watched list alone; puppet_show sends an id to the
  // puppet lists instead, and Never, with no mark, goes nowhere.
  EXPECT_EQ(p->list_cutscenes, (Texts{"Intro", "Intro", "Both"}));
  EXPECT_EQ(p->list_puppets, (Texts{"Dance"}));
  EXPECT_EQ(p->list_cutscenes_started, (Texts{"Half"}));
  EXPECT_EQ(p->list_puppets_started, (Texts{"Show"}));
  ASSERT_EQ(p->list_town_cutscenes_unlocked.size(), 1u);
  EXPECT_EQ(p->list_town_cutscenes_unlocked[0]->a, "Mill");
  EXPECT_EQ(p->list_town_cutscenes_unlocked[0]->b, "Harvest");
  ASSERT_EQ(p->list_generic_triggers.size(), 2u);
  EXPECT_EQ(p->list_generic_triggers[0]->a, "Gate");
  EXPECT_EQ(p->list_generic_triggers[0]->b, "Open");
  EXPECT_EQ(p->list_generic_triggers[1]->b, "");
}

TEST_F(GameProgressReadTest, PlotLinesFollowTheSaveAndIgnoreMarksEveryMatch) {
  auto p = read("<progress><info time_played='5'/>"
                "<plot id='Main' next='Bridge'/><plot id='lost' next='End'/>"
                "<plot id='lost' next='later'/>"
                "<hidden><feature id='Tower'/></hidden><shown><feature id='Well:1'/></shown>"
                "<you_gots><you_got a='Spell' b='Zap' pending='true'/><you_got a='gold' b='5'/>"
                "</you_gots><ignore/></progress>");
  // A new record already holds main and side from the table, at start and ask. The save moves main
  // to bridge, leaves side alone and adds lost once, its second entry putting "later" over "end".
  EXPECT_EQ(p->plotLines, (Texts{"main", "side", "lost"}));
  EXPECT_EQ(p->plotProgressions, (Texts{"bridge", "ask", "later"}));
  // No ignore plot: the flags are not padded to the saved line.
  EXPECT_EQ(p->ignoreList, (std::vector<bool>{false, false}));
  EXPECT_EQ(p->list_features_hidden, (Texts{"tower"}));
  EXPECT_EQ(p->list_features_shown, (Texts{"well:1"}));
  ASSERT_EQ(p->list_yougot_started.size(), 1u);
  EXPECT_EQ(p->list_yougot_started[0]->a, "spell");
  EXPECT_EQ(p->list_yougot_started[0]->b, "zap");

  // A line held twice is marked at both places; "false" only pads.
  auto twice = make<GameProgress>();
  // One flag for three lines: reading an ignore plot fills the list up to three and marks main at
  // 0 and 2. The id none names no line here and marks nothing.
  twice->plotLines = {"main", "side", "main"};
  twice->plotProgressions = {"start", "ask", "start"};
  twice->ignoreList = {false};
  twice->fromXML(doc("<progress><info time_played='5'/><hidden/><shown/><you_gots/><ignore>"
                     "<plot id='Main' value='TRUE'/><plot id='none' value='true'/></ignore>"
                     "</progress>"));
  EXPECT_EQ(twice->ignoreList, (std::vector<bool>{true, false, true}));
  auto padded = make<GameProgress>();
  padded->ignoreList.clear();
  padded->fromXML(doc("<progress><info time_played='5'/><plot id='extra'/><hidden/><shown/>"
                      "<you_gots/><ignore><plot id='side' value='false'/></ignore></progress>"));
  EXPECT_EQ(padded->ignoreList, (std::vector<bool>{false, false, false}));
}

TEST_F(GameProgressReadTest, LinksAndVisibleSitesTurnIntoSiteIdsAndUnknownOnesIntoMinusOne) {
  auto p = read(section("<connections><link a_str='ford' b_str='mill' a='9'/>"
                        "<link a_str='nowhere' b_str='glade'/></connections>"
                        "<disabled_pearls><pearl id='Mill'/></disabled_pearls>"
                        "<visible_pearls><pearl id='GLADE'/><pearl/></visible_pearls>"));
  // The a_str and b_str names decide, so a='9' has no effect: ford and mill give (0, 2). A visible
  // entry without an id becomes -1 like an unknown name, whereas disabled sites are kept as
  // lower-cased names and not as ids.
  ASSERT_EQ(p->pearlConnections.size(), 2u);
  EXPECT_EQ(p->pearlConnections[0]->x, 0);
  EXPECT_EQ(p->pearlConnections[0]->y, 2);
  EXPECT_EQ(p->pearlConnections[1]->x, -1);
  EXPECT_EQ(p->pearlConnections[1]->y, 5);
  EXPECT_EQ(p->pearlsDisabled, (Texts{"mill"}));
  EXPECT_EQ(p->visiblePearls, (std::vector<int32_t>{5, -1}));
}

TEST_F(GameProgressReadTest, AMissingRequiredElementRaisesWithTheReadersBeforeItApplied) {
  for (const char* gone : {"hidden", "shown", "you_gots", "ignore"}) {
    std::string body = "<progress><info time_played='5'/><pearl id='ford' started='true'/>";
    for (const char* name : {"hidden", "shown", "you_gots", "ignore"})
      if (std::string(name) != gone) body += "<" + std::string(name) + "/>";
    body += "</progress>";
    auto p = make<GameProgress>();
    try {
      p->fromXML(doc(body));
      ADD_FAILURE() << gone;
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), std::string("progress is missing element ") + gone);
    }
    // The error does not undo what was read: the started site stays, so a record is partly filled
    // after the throw.
    EXPECT_EQ(p->pearlsStarted, (Texts{"ford"})) << gone;
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
