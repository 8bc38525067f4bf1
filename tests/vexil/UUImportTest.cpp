// The import fix rules and their conditions, each on a small save document, and the rules file
// applied in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vexil/UserFoldersFixture.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::xml::XmlElement;

// Wraps the sections in a data root and hands back that root rather than the parsed document,
// since the fixes look for progress, party or inventory directly under what they are given.
XmlElement doc(const std::string& body) {
  return XmlElement::parse("<data>" + body + "</data>", "SAVE_SLOT_1.evg").element("data");
}
std::string printed(const XmlElement& root, const char* section) {
  return root.element(section).print();
}

// The rules file goes into the fixture's asset library and trace output is caught in a list, so a
// test can run the whole import or call a single fix and still see what was reported.
class UUImportTest : public testing::UserFoldersFixture {
 protected:
  void SetUp() override {
    UserFoldersFixture::SetUp();
    vellum::core::Trace::set([this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      traced.push_back(v.as<std::string>());
    });
  }
  void TearDown() override {
    // The hook holds this fixture's address, so it goes before the fixture does; a later trace
    // would write to a dead list.
    vellum::core::Trace::set(nullptr);
    UserFoldersFixture::TearDown();
  }
  // Runs the whole import: the rules go in as the rules file, replacing those of an earlier call,
  // and UU reads, selects and applies them.
  XmlElement fix(const std::string& rules, const std::string& body) {
    addText("assets/xml/fix_import.xml", "<rules>" + rules + "</rules>");
    return UU::fixImportXML(doc(body));
  }
  // One rule for calling a fix directly, past the rules file and its version and condition check.
  static XmlElement rule(const std::string& text) {
    return XmlElement::parse(text, "rule").firstElement();
  }
  std::vector<std::string> traced;
};

// --- selection and order

TEST_F(UUImportTest, VersionSelectsUnlessAConditionIsGivenWhichThenDecidesAlone) {
  const std::string body = "<progress><pearl id='mill' town_started='true'/></progress>";
  struct Case {
    std::string attributes;
    bool applies;
  };
  // 'all' and 'full' select, in exactly this spelling. A non-empty if_cond takes the choice over:
  // a met one applies a 'demo' rule and an unmet one blocks an 'all' rule. An empty if_cond counts
  // as none, so the version decides again.
  const Case cases[] = {
      {"version='all'", true},
      {"version='full'", true},
      {"version='ALL'", false},
      {"version='demo'", false},
      {"", false},
      {"version='demo' if_cond='town_started' if_value='mill:true'", true},
      {"if_cond='town_started' if_value='mill:true'", true},
      {"version='all' if_cond='town_started' if_value='mill:false'", false},
      {"version='all' if_cond=''", true},
  };
  for (const Case& c : cases) {
    auto root = fix("<fix " + c.attributes + " id='plot_not_exist' plot='p' next='n'/>", body);
    EXPECT_EQ(root.element("progress").hasElement("plot"), c.applies) << c.attributes;
  }
  // A selected rule with an unknown id is passed over without an error, and so is an element not
  // named fix, even with a known id.
  auto none = fix("<fix version='all' id='unknown' plot='p'/><other version='all' "
                  "id='plot_not_exist' plot='p'/>",
                  body);
  EXPECT_EQ(printed(none, "progress"), "<progress><pearl id=\"mill\" town_started=\"true\"/></progress>");
}

TEST_F(UUImportTest, RulesRunInFileOrderEachSeeingTheOnesBefore) {
  // The second rule looks for act with next one, which is there just because the first added it.
  // In the other order it would find nothing and the plot would end with next one.
  auto root = fix("<fix version='all' id='plot_not_exist' plot='act' next='one'/>"
                  "<fix version='all' id='plot' plot='act' next='one' replace_id='two'/>",
                  "<progress/>");
  EXPECT_EQ(printed(root, "progress"), "<progress><plot id=\"act\" next=\"two\"/></progress>");
  // An empty rules file is valid and changes nothing; a missing one raises.
  EXPECT_EQ(fix("", "<progress/>").print(), "<data><progress/></data>");
  library->entries.erase("assets/xml/fix_import.xml");
  library->roots.clear();
  EXPECT_THROW(UU::fixImportXML(doc("<progress/>")), vellum::core::Error);
}

TEST_F(UUImportTest, AnUnparsableColourStopsItsRuleWithTheRulesBeforeApplied) {
  const std::string body =
      "<progress/><party><class_entry value='knight'><character><colors><color value='0x112233'/>"
      "</colors></character></class_entry></party>";
  // The root is kept because the rules change the document in place and a raise gives no return
  // value; through this handle the half-fixed save can still be read.
  XmlElement root = doc(body);
  addText("assets/xml/fix_import.xml",
          "<r><fix version='all' id='plot_not_exist' plot='first'/>"
          "<fix version='all' id='colors' _class='knight' old_amt='-1'>"
          "<change _index='0' value='0xnothex'/></fix>"
          "<fix version='all' id='plot_not_exist' plot='never'/></r>");
  try {
    UU::fixImportXML(root);
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String 0xnothex");
  }
  // The rule before the bad colour has run and the one after it hasn't: an import that raises
  // keeps the changes made so far, with no rollback.
  EXPECT_EQ(printed(root, "progress"), "<progress><plot id=\"first\" next=\"\"/></progress>");
}

// --- the kinds

TEST_F(UUImportTest, ResetPlotRemovesByWholeOrPartialIdentity) {
  const std::string body = "<progress><plot id='act2'/><plot id='ACT2_intro'/>"
                           "<plot name='bonus_act2' id='x'/><plot id='act3'/></progress>";
  struct Case {
    std::string match, partial, left;
  };
  // Two empty texts remove nothing rather than match everything. The partial text ignores case and
  // looks in the name too, so act2 takes ACT2_intro and bonus_act2 along. The whole text is
  // compared with case, so ACT2 fits none of these ids.
  const Case cases[] = {
      {"", "", "act2,ACT2_intro,x,act3"},
      {"", "act2", "act3"},
      {"act2", "", "ACT2_intro,x,act3"},
      {"ACT2", "", "act2,ACT2_intro,x,act3"},
  };
  for (const Case& c : cases) {
    auto root = UU::fixResetPlotXML(doc(body), false, c.match, c.partial);
    std::string left;
    for (const auto& p : root.element("progress").elements("plot"))
      left += (left.empty() ? "" : ",") + p.attribute("id");
    EXPECT_EQ(left, c.left) << c.match << "/" << c.partial;
  }
}

// The played pearl itself isn't changed: the fix adds a second element with the same id that
// carries just the started mark. A later run finds that mark and sets it, so repeating the fix
// adds no third.
TEST_F(UUImportTest, StartPearlIfPlayedAddsOneMarkAndThenSetsIt) {
  auto root = doc("<progress><pearl id='ford' diff='easy' status='pass'/></progress>");
  UU::fixStartPearlIfPlayed(root, false, "ford");
  EXPECT_EQ(printed(root, "progress"),
            "<progress><pearl id=\"ford\" diff=\"easy\" status=\"pass\"/>"
            "<pearl id=\"ford\" started=\"true\"/></progress>");
  // Elements are handles into the document, so this writes to root itself.
  root.element("progress").elements("pearl")[1].setAttribute("started", "false");
  UU::fixStartPearlIfPlayed(root, false, "ford");
  EXPECT_EQ(root.element("progress").elements("pearl").size(), 2u);
  EXPECT_EQ(root.element("progress").elements("pearl")[1].attribute("started"), "true");
  // Not played: an unknown difficulty, a lost status, a capital in the rule.
  for (const char* body : {"<progress><pearl id='ford' diff='special' status='pass'/></progress>",
                           "<progress><pearl id='ford' diff='hard' status='lost'/></progress>"}) {
    auto r = UU::fixStartPearlIfPlayed(doc(body), false, "ford");
    EXPECT_EQ(r.element("progress").elements("pearl").size(), 1u) << body;
  }
  // The rule's id and the pearl's are both Ford and still don't meet: the rule has to give its id
  // in lower case.
  auto capital = UU::fixStartPearlIfPlayed(
      doc("<progress><pearl id='Ford' diff='easy' status='pass'/></progress>"), false, "Ford");
  EXPECT_EQ(capital.element("progress").elements("pearl").size(), 1u);
}

TEST_F(UUImportTest, PlotNotExistChoosesItsOwnSectionAndFallsBackToTheFirstPass) {
  // With no plus section the plot goes to progress, though the last argument asks for the second
  // pass.
  auto root = UU::fixAddPlotXML(doc("<progress/>"), "side", "ask", true);
  EXPECT_EQ(printed(root, "progress"), "<progress><plot id=\"side\" next=\"ask\"/></progress>");
  // The plus section needs no cutscene here.
  auto plus = UU::fixAddPlotXML(doc("<progress/><progress_plus/>"), "side", "ask", true);
  EXPECT_EQ(printed(plus, "progress_plus"), "<progress_plus><plot id=\"side\" next=\"ask\"/></progress_plus>");
  // The id alone decides: a plot called side is there, so nothing is added and its next of x
  // stays.
  auto held = UU::fixAddPlotXML(doc("<progress><plot id='side' next='x'/></progress>"), "side", "ask");
  EXPECT_EQ(printed(held, "progress"), "<progress><plot id=\"side\" next=\"x\"/></progress>");
  // With neither section there is nowhere to put the plot, and the document comes back unchanged.
  EXPECT_EQ(UU::fixAddPlotXML(doc(""), "side", "ask").print(), "<data/>");
}

TEST_F(UUImportTest, ConnectionAndPlotRewriteWhatMatches) {
  // The link is found by its pair of names, ford and old. Renaming b_str also empties the number
  // b, so 7 doesn't remain beside the name mill; a and the link to other stay as they were.
  auto root = UU::fixConnectionXML(
      doc("<progress><connections><link a='0' b='7' a_str='ford' b_str='old'/>"
          "<link a_str='ford' b_str='other' b='3'/></connections></progress>"),
      false, "ford", "old", "mill");
  EXPECT_EQ(printed(root, "progress"),
            "<progress><connections><link a=\"0\" b=\"\" a_str=\"ford\" b_str=\"mill\"/>"
            "<link a_str=\"ford\" b_str=\"other\" b=\"3\"/></connections></progress>");
  try {
    UU::fixConnectionXML(doc("<progress/>"), false, "a", "b", "c");
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "progress is missing element connections");
  }
  // Two plots share an id, so next tells them apart: a rewrites just the first, while * stands for
  // any next and rewrites both.
  const std::string plots = "<progress><plot id='main' next='a'/><plot id='main' next='b'/></progress>";
  auto one = UU::fixPlotXML(doc(plots), "main", "a", "z");
  EXPECT_EQ(printed(one, "progress"),
            "<progress><plot id=\"main\" next=\"z\"/><plot id=\"main\" next=\"b\"/></progress>");
  auto every = UU::fixPlotXML(doc(plots), "main", "*", "z");
  EXPECT_EQ(printed(every, "progress"),
            "<progress><plot id=\"main\" next=\"z\"/><plot id=\"main\" next=\"z\"/></progress>");
}

// The second class entry is the control: a rule for knight must leave it as it is. The info
// element would come first if the rewritten colors were appended, which the tests check for.
std::string party(const std::string& colors) {
  return "<party><class_entry value='knight'><character handle='a'><colors>" + colors +
         "</colors><info/></character></class_entry><class_entry value='other'><character>"
         "<colors><color value='0x010203'/></colors></character></class_entry></party>";
}
std::string colorsOf(const XmlElement& root) {
  return root.element("party").element("class_entry").element("character").element("colors").print();
}

TEST_F(UUImportTest, ColorsRewritesTheListsOfMatchingCharacters) {
  const std::string three = "<color value='0xFF804020'/><color value='0x000001'/>";
  struct Case {
    std::string rule;
    std::string colors;
    std::string expected;  // empty: unchanged
  };
  // An old_amt of -1 fits any count. The list `three` counts as 1, as 0x000001 isn't counted. A
  // matching rule rewrites the list even when no step applies, which drops the FF from 0xFF804020.
  // Steps see the work of earlier ones: index 1 becomes 0x0000FF, so the next `if` holds and place
  // 3 is filled, with black in the gap at 2. The last replace reads place 9, past the end, as
  // black and adds 5 to red; x and the absent third number count as 0, giving 0x050000.
  const Case cases[] = {
      // The worked insert: half of each channel after the first colour.
      {"<fix _class='knight' old_amt='-1'><insert _new='1' _old='0' operation='mult' "
       "value='0.5,0.5,0.5'/></fix>",
       three,
       "<colors><color value=\"0x804020\"/><color value=\"0x402010\"/>"
       "<color value=\"0x000001\"/></colors>"},
      // Two counted colours and one uncounted: a count of 3 does not match.
      {"<fix _class='knight' old_amt='3'><change _index='0' value='0x000000'/></fix>",
       "<color value='0xFF000001'/><color value='0xFF000002'/><color value='0x000001'/>", ""},
      {"<fix _class='knight' old_amt='lots'><change _index='0' value='0x000000'/></fix>", three, ""},
      {"<fix _class='Knight' old_amt='-1'><change _index='0' value='0x000000'/></fix>", three, ""},
      // A replace without `if` does nothing.
      {"<fix _class='knight' old_amt='1'><replace _new='0' _old='0' value='0x123456'/></fix>",
       three, "<colors><color value=\"0x804020\"/><color value=\"0x000001\"/></colors>"},
      {"<fix _class='knight' old_amt='1'><change _index='1' value='#0000FF'/>"
       "<replace _new='3' _old='1' if='0x0000ff' value='0xABCDEF'/>"
       "<replace _new='0' _old='9' if='0x111111' operation='add' value='5,x'/></fix>",
       three,
       "<colors><color value=\"0x050000\"/><color value=\"0x0000FF\"/><color value=\"0x000000\"/>"
       "<color value=\"0xABCDEF\"/></colors>"},
      {"<fix _class='knight' old_amt='-1'><insert _new='99' _old='0' operation='add' value='1'/>"
       "<insert _new='-9' _old='0' operation='sub' value='1'/></fix>",
       three,
       "<colors><color value=\"0x000000\"/><color value=\"0x804020\"/><color value=\"0x000001\"/>"
       "<color value=\"0x814020\"/></colors>"},
  };
  // In the last case inserts beyond the ends are moved to them: 99 lands after the two colours as
  // 0x814020, red 0x80 plus 1, and -9 lands in front.
  for (const Case& c : cases) {
    auto root = UU::fixColorXML(doc(party(c.colors)), rule(c.rule));
    // The text for an unchanged list comes from a second parse, because the fix has worked on its
    // own document in place.
    const std::string before = doc(party(c.colors)).element("party").element("class_entry")
                                   .element("character").element("colors").print();
    EXPECT_EQ(colorsOf(root), c.expected.empty() ? before : c.expected) << c.rule;
    // The new list is the character's first child; other classes are left alone.
    EXPECT_EQ(root.element("party").element("class_entry").element("character").firstElement().name(),
              "colors");
    EXPECT_EQ(root.element("party").elements("class_entry")[1].print(),
              "<class_entry value=\"other\"><character><colors><color value=\"0x010203\"/>"
              "</colors></character></class_entry>");
  }
}

TEST_F(UUImportTest, ColorsNeverGrowsAListFarPastItsEnd) {
  const std::string one = "<color value='0x010101'/>";
  // The list has 1 entry and may reach 256 past its end, so place 257 is the last one allowed and
  // makes it 258 long. The insert at 1000000 is skipped, not moved to the end as 99 is in the test
  // above.
  auto root = UU::fixColorXML(
      doc(party(one)), rule("<fix _class='knight' old_amt='-1'>"
                            "<replace _new='2000000000' _old='0' if='0x010101' value='0x000001'/>"
                            "<replace _new='257' _old='0' if='0x010101' value='0x000002'/>"
                            "<insert _new='1000000' _old='0' operation='add' value='1'/></fix>"));
  EXPECT_EQ(root.element("party").element("class_entry").element("character").element("colors")
                .elements("color").size(),
            258u);
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0], "fix_import: a colors replace at 2000000000 lies past 256 entries beyond its list; skipped");
  EXPECT_EQ(traced[1], "fix_import: a colors insert at 1000000 lies past 256 entries beyond its list; skipped");
}

TEST_F(UUImportTest, ColorsRaisesForACharacterWithoutColoursOrAnUnreadableOne) {
  EXPECT_THROW(UU::fixColorXML(doc("<party><class_entry value='k'><character/></class_entry></party>"),
                               rule("<fix _class='k' old_amt='-1'/>")),
               vellum::core::Error);
  try {
    // The rule has no steps, yet the colour raises: a matching character's list is parsed whether
    // or not a step uses it.
    UU::fixColorXML(doc(party("<color value='red-ish'/>")), rule("<fix _class='knight' old_amt='-1'/>"));
    ADD_FAILURE();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "U.parseHex() unable to parse hex String red-ish");
  }
  // No party: nothing to do.
  EXPECT_EQ(UU::fixColorXML(doc("<progress/>"), rule("<fix _class='k' old_amt='-1'/>")).print(),
            "<data><progress/></data>");
}

TEST_F(UUImportTest, ItemMatchesByClassTypeAndLevelOrStarAndReplacesWhatIsGiven) {
  const std::string inv = "<inventory><item _class='Weapon' type='sword' level='1'/>"
                          "<item _class='weapon' type='bow' level='2'/><item _class='armor'/></inventory>";
  struct Case {
    std::string rule;
    std::string expected;
  };
  // A * also matches an item without the attribute, so the armor gains a level. Classes compare
  // without case, and a replaced class or type is written in lower case, Accessory as accessory.
  // Attributes not named in the replace keep their values.
  const Case cases[] = {
      {"<fix _class='*' type='*' level='*'><replace level='9'/></fix>",
       "<inventory><item _class=\"Weapon\" type=\"sword\" level=\"9\"/><item _class=\"weapon\" "
       "type=\"bow\" level=\"9\"/><item _class=\"armor\" level=\"9\"/></inventory>"},
      {"<fix _class='WEAPON' type='sword' level='*'><replace _class='Accessory' type='Ring'/></fix>",
       "<inventory><item _class=\"accessory\" type=\"ring\" level=\"1\"/><item _class=\"weapon\" "
       "type=\"bow\" level=\"2\"/><item _class=\"armor\"/></inventory>"},
      // Missing rule attributes match only items without them.
      {"<fix _class='armor'><replace type='helm'/></fix>",
       "<inventory><item _class=\"Weapon\" type=\"sword\" level=\"1\"/><item _class=\"weapon\" "
       "type=\"bow\" level=\"2\"/><item _class=\"armor\" type=\"helm\"/></inventory>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(UU::fixItemXML(doc(inv), rule(c.rule)), "inventory"), c.expected) << c.rule;
}

// --- the conditions

TEST_F(UUImportTest, ConditionsOverEveryKindAndValueItem) {
  // Three entries for the count, with map and forest inside longer ids, as journal_unlock looks
  // for part of an id.
  const std::string journal =
      "<journal plus='false'><content_unlocked><content id='map_east'/><content id='dark_forest'/>"
      "<content id='forest_2'/></content_unlocked></journal>";
  const std::string body = "<progress><pearl id='village' town_started='TRUE'/><pearl id='ruins' "
                           "diff='easy'/><visible_pearls><pearl id='tower'/></visible_pearls></progress>" +
                           journal;
  struct Case {
    std::string cond, value;
    bool plus, holds;
  };
  // A value item is name:expected, and just the exact text true asks for a yes, so tower:TRUE
  // holds where tower:true fails. A pearl without town_started reads as not started, so
  // ruins:false holds. An unknown condition comes out false, so x:false holds. The count is read
  // as a number, 0x3 as 3, but a blank before 0x spoils it. Of two conditions both must hold for
  // the item: village is missing from the journal and started, so it passes; castle is missing but
  // not started, so it fails.
  const Case cases[] = {
      {"town_started", "village:true", false, true},
      {"town_started", "village:false", false, false},
      {"town_started", "ruins:false", false, true},
      {"pearl_visible", "ruins:true", false, true},
      {"pearl_visible", "tower:true", false, false},
      {"pearl_visible", "tower:TRUE", false, true},
      {"journal_progress_count", "3", false, true},
      {"journal_progress_count", " 0x3", false, false},
      {"journal_progress_count", "0x3", false, true},
      {"journal_progress_count", "4", false, false},
      {"journal_progress_count", "three", false, false},
      {"journal_unlock", "map", false, true},
      {"journal_unlock", "forest", false, true},
      {"journal_unlock", "Map", false, false},
      {"journal_unlock", "", false, true},
      {"journal_unlock_missing", "castle", false, true},
      {"journal_unlock_missing", "forest", false, false},
      // Both kinds meet every item: "village" is no journal entry.
      {"journal_unlock,town_started", "map:true,village:true", false, false},
      {"journal_unlock_missing,town_started", "village:true", false, true},
      {"journal_unlock_missing,town_started", "castle:true", false, false},
      {"something_else", "x:false", false, true},
      {"something_else", "x:true", false, false},
      // No plus section with a cutscene: only items not expecting "true" hold.
      {"journal_unlock", "map", true, true},
      {"journal_unlock", "map:true", true, false},
      {"town_started", "village:true", true, false},
  };
  // The empty plus section is there for the plus cases: being present isn't enough for the second
  // pass to count as begun.
  for (const Case& c : cases)
    EXPECT_EQ(UU::testImportCondition(doc(body + "<progress_plus/>"), c.cond, c.value, c.plus),
              c.holds)
        << c.cond << " / " << c.value << (c.plus ? " plus" : "");
  // A plus section counts once it has a cutscene.
  auto begun = doc("<progress/><progress_plus><cutscene id='a'/><pearl id='v' town_started='1'/>"
                   "</progress_plus>");
  EXPECT_TRUE(UU::testImportCondition(begun, "town_started", "v:true", true));
  // With no value items there is nothing to fail, so the condition holds.
  EXPECT_TRUE(UU::checkTestCondition(begun, "town_started", {}, true));
}

TEST_F(UUImportTest, TheJournalOfAPassIsTheLastMatchingOneAndOneWithoutPlusServesTheSecond) {
  // For the first pass 1 and 4 fit, whatever the case of FALSE, and the later one wins. For the
  // second pass 2, without the attribute, fits as well as 3, and again the later wins. Alone, 2
  // serves the second pass but not the first.
  auto root = doc("<journal plus='false' n='1'/><journal n='2'/><journal plus='true' n='3'/>"
                  "<journal plus='FALSE' n='4'/>");
  EXPECT_EQ(UU::getXMLJournal(root, false).attribute("n"), "4");
  EXPECT_EQ(UU::getXMLJournal(root, true).attribute("n"), "3");
  EXPECT_EQ(UU::getXMLJournal(doc("<journal n='2'/>"), true).attribute("n"), "2");
  EXPECT_FALSE(UU::getXMLJournal(doc("<journal n='2'/>"), false));
  EXPECT_FALSE(UU::getXMLJournal(doc(""), false));
  // An empty element, such as getXMLJournal gives when no journal fits, is answered with false and
  // doesn't raise.
  EXPECT_FALSE(UU::checkJournalContentUnlocked(XmlElement(), nullptr));
}

}  // namespace
}  // namespace com::corvanta::vexil
