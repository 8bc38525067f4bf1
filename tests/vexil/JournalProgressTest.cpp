// The journal record of a pass: unlocking and visiting, what may be shown, which unlocked
// entries are new, and the save's journal section.
#include "vexil/progress/JournalProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Reflect.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;

// Two pages: "lore:ford" shows "crossing" on its first page and "flood" on sub-page 2 only;
// "lore:hill" has a page without texts.
const char* JOURNAL = R"(<journal>
  <entry category="Lore" page="Ford">
    <page><text id="Crossing"/></page>
    <page sub_page="2"><text id="flood"/></page>
  </entry>
  <entry category="lore" page="hill"><page/></entry>
</journal>)";

// Each test gets an empty record and a hub of its own holding the parsed journal. The hub goes
// into the static OmniData::OMNI because checkVisit takes no journal as an argument and finds it
// through there.
class JournalProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can put it back; otherwise later tests in the same binary would run
    // against this journal.
    saved = OmniData::OMNI;
    hub = make<OmniData>();
    OmniData::OMNI = hub;
    hub->journalData = make<JournalData>();
    hub->journalData->setupJournal(XmlElement::parse(JOURNAL, "journal.xml").firstElement());
  }
  void TearDown() override { OmniData::OMNI = saved; }
  // A null list reads as the single text "<null>", so a comparison with Texts{} passes only for a
  // list that exists and is empty.
  static Texts of(const JournalProgress::Texts& list) { return list ? *list : Texts{"<null>"}; }
  Ref<OmniData> saved, hub;
  // Built with the fixture object, before SetUp runs, so constructing a record happens while OMNI
  // still holds its earlier value.
  Ref<JournalProgress> record = make<JournalProgress>();
};

// The second argument is joined on with a colon: "c:p" with "n" is stored as "c:p:n", the same
// entry as that id given whole. An empty second part adds nothing, so the five unlocks leave two
// ids.
TEST_F(JournalProgressTest, UnlockingAndVisitingAddEachIdOnce) {
  EXPECT_EQ(of(record->content_unlocked), Texts{});
  EXPECT_EQ(of(record->pages_visited), Texts{});
  record->unlockContent("c:p");
  record->unlockContent("c:p", "n");
  record->unlockContent("c:p", "");
  record->unlockContent("c:p:n");
  record->unlockContent("c:p", "n");
  EXPECT_EQ(of(record->content_unlocked), (Texts{"c:p", "c:p:n"}));

  // Unlocking does not make a link old: "c:p" is already unlocked here and stays new until its
  // page is visited.
  EXPECT_TRUE(record->isLinkNew(std::string("c:p")));
  record->pageVisited("c:p");
  record->pageVisited("c:p");
  record->pageVisited("");
  EXPECT_FALSE(record->isLinkNew(std::string("c:p")));
  EXPECT_EQ(of(record->pages_visited), (Texts{"c:p", ""})) << "the empty id is kept like any";
  // A missing, empty or "null" link is new whatever the list holds; "" was put into pages_visited
  // just above and still counts as new.
  for (const std::optional<std::string>& link : {std::optional<std::string>(), std::optional<std::string>(""),
                                                 std::optional<std::string>("null")})
    EXPECT_TRUE(record->isLinkNew(link)) << link.value_or("<none>");

  record->destroy();
  EXPECT_EQ(record->content_unlocked, nullptr);
  EXPECT_EQ(record->pages_visited, nullptr);
}

TEST_F(JournalProgressTest, CheckIdShowsPagesAlwaysAndBlocksOnceUnlocked) {
  struct Case {
    std::optional<std::string> id;
    bool fresh, afterUnlock;
  };
  // Ids of two parts name a page and need no unlocking, and a third part that is empty or "null"
  // counts as absent. "lonely", with one part, has to be unlocked like a block, and "c:p:other"
  // stays hidden although its sibling "c:p:n" is opened.
  const Case cases[] = {{"c:p", true, true},        {"c:p:n", false, true},
                        {"c:p:null", true, true},   {"c:p:", true, true},
                        {"", true, true},           {"null", true, true},
                        {std::nullopt, true, true}, {"lonely", false, true},
                        {"c:p:n:x", false, true},   {"c:p:other", false, false}};
  // Runs before the unlocks below, as the fresh column describes a record with nothing in it.
  for (const auto& c : cases)
    EXPECT_EQ(record->checkID(c.id), c.fresh) << c.id.value_or("<none>");
  record->unlockContent("c:p", "n");
  record->unlockContent("lonely");
  record->unlockContent("c:p:n:x");
  for (const auto& c : cases)
    EXPECT_EQ(record->checkID(c.id), c.afterUnlock) << "unlocked: " << c.id.value_or("<none>");
}

TEST_F(JournalProgressTest, CheckVisitFindsTheTextOnAVisitedPageOfTheRightSubPage) {
  struct Case {
    Texts visited;
    const char* id;
    bool seen;
  };
  // A visited id names category, page and optionally a sub-page. "lore:ford" reaches only the
  // first page, which holds "crossing"; "lore:ford:2" reaches only the one with "flood";
  // "lore:ford:3" matches no page. A visited page without texts, such as "lore:hill", does not end
  // the search.
  const Case cases[] = {
      {{}, "x:y:crossing", false},
      {{"lore:ford"}, "x:y:crossing", true},  // only the id's third part is compared
      {{"lore:ford"}, "x:y:Crossing", false},  // the journal's ids are lower-cased, the id not
      {{"lore:ford"}, "x:y:flood", false},
      {{"lore:ford:2"}, "x:y:flood", true},
      {{"lore:ford:2"}, "x:y:crossing", false},
      {{"lore:ford:3"}, "x:y:flood", false},
      {{"lore:ford"}, "lore:ford", false},  // an id of two parts names no text
      {{"lore"}, "x:y:crossing", false},    // a visited id of one part is passed over
      {{"lore:hill", "lore:ford"}, "a:b:crossing", true},
      {{"Lore:Ford"}, "x:y:crossing", false},
  };
  for (const auto& c : cases) {
    // Visits add up within a record, so each case needs a new one.
    auto r = make<JournalProgress>();
    for (const auto& page : c.visited) r->pageVisited(page);
    EXPECT_EQ(r->checkVisit(c.id), c.seen) << c.id << " after " << c.visited.size() << " pages";
  }
  // The same visit and id give true in the table above, so the missing entries alone cause the
  // false. The hub is rebuilt in SetUp, so this reaches no other test.
  hub->journalData->entries = nullptr;
  record->pageVisited("lore:ford");
  EXPECT_FALSE(record->checkVisit("x:y:crossing")) << "no journal data, nothing seen";
}

TEST_F(JournalProgressTest, NewEntriesCountUnlockedTextsSeenInNeitherPass) {
  // Ids of one or two parts are not counted, and "c:p:n-extra" is left out although it has three.
  for (const char* id : {"c:index", "c:p:n-extra", "c", "c:p:n"}) record->unlockContent(id);
  EXPECT_EQ(record->getNewEntries(), 1) << "only c:p:n counts";
  // The first argument is the other pass's record, null for none; the second narrows the count to
  // matching ids, and none here matches "journal:".
  EXPECT_EQ(record->getNewEntries(nullptr, "journal:", true), 0);
  EXPECT_EQ(record->getNewEntries(nullptr, "c:p", true), 1) << "the flag changes nothing";

  auto texts = make<JournalProgress>();
  texts->unlockContent("lore:ford:crossing");
  texts->unlockContent("lore:ford:flood");
  auto other = make<JournalProgress>();
  // This visit covers "crossing" but not "flood", which is on sub-page 2, so the count with both
  // passes falls from 2 to 1.
  other->pageVisited("lore:ford");
  EXPECT_EQ(texts->getNewEntries(), 2);
  EXPECT_EQ(texts->getNewEntries(other), 1) << "seen in the other pass is not new";
  // Now "flood" is seen in this pass and "crossing" in the other, which gives 0 together; without
  // the other record "crossing" is new again.
  texts->pageVisited("lore:ford:2");
  EXPECT_EQ(texts->getNewEntries(other), 0);
  EXPECT_EQ(texts->getNewEntries(), 1);
}

TEST_F(JournalProgressTest, TheJournalElementRoundTripsAndPicksItsPass) {
  // The plus attribute and both list elements are written even for a first pass with nothing in
  // it.
  auto empty = make<JournalProgress>()->toXML();
  EXPECT_EQ(empty.print(),
            R"(<journal plus="false"><content_unlocked/><pages_visited/></journal>)");

  // Holds characters that need escaping in an attribute; the plus pass read below must give the id
  // back unchanged.
  record->unlockContent("c:p:<&>");
  record->unlockContent("c:p:n");
  record->pageVisited("c:p");
  EXPECT_EQ(record->toXML(true).print(),
            R"(<journal plus="true"><content_unlocked><content id="c:p:&lt;&amp;>"/>)"
            R"(<content id="c:p:n"/></content_unlocked><pages_visited><page id="c:p"/>)"
            R"(</pages_visited></journal>)");

  // The plus pass's section, one for both passes, one for the plus pass in capitals, and one
  // whose plus text is no truth value (false: the first pass's).
  const std::string save = "<data>" + record->toXML(true).print() +
                           R"(<journal><content_unlocked><content id="both"/><content/></content_unlocked>
                                <pages_visited><page id="both"/><page id="both"/></pages_visited></journal>
                              <journal plus="TRUE"><pages_visited><page id="plus2"/></pages_visited></journal>
                              <journal plus="yes"><content_unlocked><content id="first"/></content_unlocked></journal>
                              <other/></data>)";
  const XmlElement root = XmlElement::parse(save, "save").firstElement();
  auto first = make<JournalProgress>();
  // Put in first to show that reading replaces the lists instead of adding to them.
  first->unlockContent("stale");
  // The result is false in all four reads of this test, whether sections were found or not, so it
  // cannot serve as a sign of success. The first pass takes the section without a plus attribute
  // and the "yes" one, in document order, and drops the content element that has no id.
  EXPECT_FALSE(first->fromXML(root, false));
  EXPECT_EQ(of(first->content_unlocked), (Texts{"both", "first"}));
  EXPECT_EQ(of(first->pages_visited), (Texts{"both", "both"})) << "the reader keeps repeats";
  auto plus = make<JournalProgress>();
  // Takes plus="true", the section without the attribute and "TRUE", whose case is ignored, and
  // joins their lists in document order.
  EXPECT_FALSE(plus->fromXML(root, true));
  EXPECT_EQ(of(plus->content_unlocked), (Texts{"c:p:<&>", "c:p:n", "both"}));
  EXPECT_EQ(of(plus->pages_visited), (Texts{"c:p", "both", "both", "plus2"}));

  EXPECT_FALSE(first->fromXML(XmlElement::parse("<data/>", "save").firstElement(), false));
  EXPECT_EQ(of(first->content_unlocked), Texts{}) << "no section: empty lists";
  // A default-constructed element is accepted like a save without a journal section.
  EXPECT_FALSE(first->fromXML(XmlElement(), true));
  EXPECT_EQ(of(first->pages_visited), Texts{});
}

TEST_F(JournalProgressTest, FromObjectCopiesBothListsAndLeavesAMissingOneEmpty) {
  auto map = Dynamic::map();
  // The map has no "pages_visited", and the number 3 checks that a non-text entry is dropped
  // without ending the copy.
  map->set("content_unlocked", Dynamic(Dynamic::array({Dynamic("c:p:n"), Dynamic(3), Dynamic("c")})));
  // Gives the list a content, so that the empty result below shows it was cleared and not merely
  // left alone.
  record->pageVisited("old");
  record->fromObject(Dynamic(map));
  EXPECT_EQ(of(record->content_unlocked), (Texts{"c:p:n", "c"})) << "entries that are no text drop";
  EXPECT_EQ(of(record->pages_visited), Texts{});

  auto other = make<JournalProgress>();
  // The source may be another record as well as a map.
  other->fromObject(Dynamic(record));
  record->unlockContent("later");
  EXPECT_EQ(of(other->content_unlocked), (Texts{"c:p:n", "c"})) << "a copy, not the same list";
  // A null source empties the lists; it does not leave the earlier ones standing.
  other->fromObject(Dynamic());
  EXPECT_EQ(of(other->content_unlocked), Texts{});
}

// Callers by name get no compile error when a method is renamed, so the calls here guard the names
// and the conversion of arguments from Dynamic.
TEST_F(JournalProgressTest, EveryOperationIsReachableByName) {
  using vellum::core::Reflect;
  Reflect::callMethod(*record, "unlockContent", {Dynamic("lore:ford"), Dynamic("crossing")});
  Reflect::callMethod(*record, "pageVisited", {Dynamic("lore:ford")});
  EXPECT_FALSE(Reflect::callMethod(*record, "isLinkNew", {Dynamic("lore:ford")}).asBool());
  // A null Dynamic arrives as the missing link, which is always new.
  EXPECT_TRUE(Reflect::callMethod(*record, "isLinkNew", {Dynamic()}).asBool());
  EXPECT_TRUE(Reflect::callMethod(*record, "checkID", {Dynamic("lore:ford:crossing")}).asBool());
  EXPECT_TRUE(Reflect::callMethod(*record, "checkVisit", {Dynamic("a:b:crossing")}).asBool());
  // The omitted arguments take their defaults; the count is 0 because the one unlocked text,
  // "crossing", is on the visited page.
  EXPECT_EQ(Reflect::callMethod(*record, "getNewEntries", {}).asInt(), 0);
  const std::string text = Reflect::callMethod(*record, "toXML", {Dynamic(true)}).asString();
  auto copy = make<JournalProgress>();
  // By name the XML travels as text. It needs the outer element because fromXML looks for journal
  // sections among the children, and the flag must equal the one given to toXML or the section
  // would be passed over.
  Reflect::callMethod(*copy, "fromXML", {Dynamic("<data>" + text + "</data>"), Dynamic(true)});
  EXPECT_EQ(of(copy->content_unlocked), Texts{"lore:ford:crossing"});
  Reflect::callMethod(*copy, "fromObject", {Dynamic(record)});
  Reflect::callMethod(*copy, "destroy");
  EXPECT_EQ(copy->pages_visited, nullptr);
}

}  // namespace
}  // namespace com::corvanta::vexil
