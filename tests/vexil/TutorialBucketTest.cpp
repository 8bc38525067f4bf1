// The tutorial form and its two readers: the lenient data reader (TutorialBucket::fromXML) and
// the strict map reader (TutorialXml::processTutBucketXML), side by side over the same elements;
// the plus filter, the caps, the errors and copies.
#include "vexil/tutorials/TutorialBucket.h"

#include <gtest/gtest.h>

#include "kite/math/KtPoint.h"
#include "vellum/core/Error.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/tutorials/TutorialXml.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;
using Texts = std::vector<std::string>;

// No file of this name is opened. It is handed to the parser along with the text, and the expected
// messages begin with it, as in "assets/maps/ford.xml: tutorial is missing attribute trigger".
constexpr const char* FILE_NAME = "assets/maps/ford.xml";

// Each test runs both readers on text written in place. The plus filter looks at the global
// OmniData::OMNI, so every test gets a fresh one and the former object is put back afterwards. A
// PLAY_PLUS left set would otherwise change which pages and actions a later test reads.
class TutorialBucketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keep the old object before the next line replaces it, or TearDown would have nothing to
    // restore.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
  }
  void TearDown() override { OmniData::OMNI = saved; }

  // Returns the outermost element of the text, so a test can pass a lone <tutorial> or a whole
  // <section> or <index>.
  static XmlElement parse(const std::string& xml) {
    return XmlElement::parse(xml, FILE_NAME).firstElement();
  }
  // The bucket of the text through one reader.
  static Ref<TutorialBucket> read(const std::string& xml, bool strict) {
    const XmlElement e = parse(xml);
    return strict ? TutorialXml::processTutBucketXML(e) : TutorialBucket::fromXML(e);
  }
  // Reads the bucket only for its error and drops the result. "" means that the reader accepted
  // the text. An exception of another type is not caught here and fails the test.
  static std::string errorOf(const std::string& xml, bool strict) {
    try {
      read(xml, strict);
    } catch (const vellum::core::Error& e) {
      return e.message();
    }
    return "";
  }
  // A half that is not set prints as "?", which keeps it apart from a half that is set but empty.
  static Texts pairs(const TutorialBucket::Pairs& list) {
    Texts out;
    for (const auto& p : list) out.push_back(p->a.value_or("?") + "=" + p->b.value_or("?"));
    return out;
  }
  // Uses orig_title, the title as written in the element. The shown title of a speech page is
  // worked out from the speaker, so "TALK_$MCG" could not be recognised by it.
  static Texts titles(const Ref<TutorialBucket>& b) {
    Texts out;
    for (const auto& p : b->list_tuts) out.push_back(p->orig_title);
    return out;
  }
  static Texts actions(const Ref<TutorialBucket>& b) {
    Texts out;
    for (const auto& a : b->list_actions) out.push_back(a->id);
    return out;
  }
  // The casts cut off any fraction, so this suits only whole coordinates. A null point prints
  // "none", which keeps "not read" apart from a point read as "0,0".
  static std::string point(const Ref<kite::math::KtPoint>& p) {
    if (!p) return "none";
    return std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y));
  }

  Ref<OmniData> saved;
};

TEST_F(TutorialBucketTest, AnEmptyTutorialReadsAsNothingThroughTheDataReader) {
  // The same empty element goes through both readers: here every field falls back to empty or
  // false, while the strict read at the end stops at the trigger.
  auto b = read("<tutorial/>", false);
  EXPECT_EQ(b->trigger, "");
  EXPECT_EQ(b->id, "");
  EXPECT_TRUE(b->t_values.empty());
  EXPECT_TRUE(b->list_tuts.empty());
  EXPECT_TRUE(b->list_actions.empty());
  EXPECT_TRUE(b->dont_show_conds.empty());
  EXPECT_FALSE(b->locked);
  EXPECT_EQ(b->unlocks, "");
  EXPECT_FALSE(b->always_show);
  EXPECT_FALSE(b->shownYet);
  EXPECT_EQ(errorOf("<tutorial/>", true),
            std::string(FILE_NAME) + ": tutorial is missing attribute trigger");
}

TEST_F(TutorialBucketTest, TheReadersDifferInCaseAndInWhatCountsAsTrue) {
  struct Case {
    const char* xml;
    // What the data reader and the map reader make of it.
    const char* data;
    const char* map;
  };
  // Each case prints one field of the bucket.
  auto field = [](const std::string& xml, const Ref<TutorialBucket>& b) -> std::string {
    // The field is picked by searching the XML text, and the first match wins, so a case should
    // use only one of these features. "<unlock" does not match "<locked", because the bracket is
    // part of the search.
    if (xml.find("<locked") != std::string::npos) return b->locked ? "locked" : "open";
    if (xml.find("always_show") != std::string::npos) return b->always_show ? "always" : "maybe";
    if (xml.find("<param") != std::string::npos)
      return b->trigger + " " + pairs(b->t_values).at(0);
    if (xml.find("<dont_show") != std::string::npos) return pairs(b->dont_show_conds).at(0);
    if (xml.find("<unlock") != std::string::npos) return b->id + ">" + b->unlocks;
    return b->trigger;
  };
  // The data reader lower-cases the trigger and both halves of a param, so "Class"/"Knight"
  // becomes "class=knight", but it leaves dont_show alone. It also takes "1" and "TRUE" as true,
  // where the map reader wants exactly "true" for locked and always_show. In both, a later <locked
  // value="false"/> does not undo an earlier true, and of two <unlock> elements the first counts.
  const Case cases[] = {
      {R"(<tutorial trigger="Wave_One"/>)", "wave_one", "Wave_One"},
      {R"(<tutorial trigger="Go"><param type="Class" value="Knight"/></tutorial>)",
       "go class=knight", "Go Class=Knight"},
      {R"(<tutorial trigger="t"><dont_show condition="Have" value="Gold:GR:3"/></tutorial>)",
       "Have=Gold:GR:3", "Have=Gold:GR:3"},
      {R"(<tutorial trigger="t"><locked value="1"/></tutorial>)", "locked", "open"},
      {R"(<tutorial trigger="t"><locked value="TRUE"/></tutorial>)", "locked", "open"},
      {R"(<tutorial trigger="t"><locked value="true"/><locked value="false"/></tutorial>)",
       "locked", "locked"},
      {R"(<tutorial trigger="t"><locked value="yes"/></tutorial>)", "open", "open"},
      {R"(<tutorial trigger="t" always_show="TRUE"/>)", "always", "maybe"},
      {R"(<tutorial trigger="t" always_show="1"/>)", "always", "maybe"},
      {R"(<tutorial trigger="t" always_show="true"/>)", "always", "always"},
      {R"(<tutorial trigger="t" id="Intro"><unlock id="Next_One"/><unlock id="x"/></tutorial>)",
       "Intro>Next_One", "Intro>Next_One"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(field(c.xml, read(c.xml, false)), c.data);
    EXPECT_EQ(field(c.xml, read(c.xml, true)), c.map);
  }
}

TEST_F(TutorialBucketTest, PagesTakeTwoArrowsAndTheBoxOnlyWithThePointer) {
  // The first page has three arrows and a box but no tut_arrow. The second has a tut_arrow with
  // its box and no plain arrows. Between them they show that a third arrow is ignored and that the
  // box depends on the pointer.
  const std::string xml = R"(<tutorial trigger="t">
      <tut title="$A" text="$B">
        <arrow target_type="Skill" target_value="Slash"/><arrow target_type="gem"/>
        <arrow target_type="third" target_value="ignored"/>
        <tut_box w="1" h="2" x="3" y="4"/>
      </tut>
      <tut title="$C" text="$D">
        <tut_arrow x="10" y="20" facing="Down" target_type="Gem" target_value="Lvl" mouse_over="TRUE"/>
        <tut_box w="100" h="50" x="7" y="8"/>
      </tut>
    </tutorial>)";
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "map reader" : "data reader");
    auto b = read(xml, strict);
    ASSERT_EQ(b->list_tuts.size(), 2u);
    const auto& first = b->list_tuts[0];
    ASSERT_TRUE(first->arrow1 && first->arrow2);
    EXPECT_EQ(*first->arrow1, (TutorialEntry::Arrow{"skill", "slash"})) << "lower-cased by both";
    // A missing target_value is an empty string even through the map reader, unlike the attributes
    // it insists on.
    EXPECT_EQ(*first->arrow2, (TutorialEntry::Arrow{"gem", ""}));
    EXPECT_EQ(point(first->tut_box_size), "none") << "a box without a pointer is not read";
    EXPECT_EQ(point(first->tut_arrow_point), "none");
    EXPECT_EQ(first->tut_arrow_facing, "");
    EXPECT_FALSE(first->tut_arrow_mouse_over);
    EXPECT_EQ(point(first->offset), "none");
    const auto& second = b->list_tuts[1];
    EXPECT_FALSE(second->arrow1);
    EXPECT_EQ(point(second->tut_arrow_point), "10,20");
    EXPECT_EQ(second->tut_arrow_facing, "Down");
    // The pointer's own target keeps its case, "Gem" and "Lvl", although the same attributes on a
    // plain arrow are lower-cased. Code that compares the two kinds has to allow for this.
    EXPECT_EQ(second->tut_arrow_target_type, "Gem");
    EXPECT_EQ(second->tut_arrow_target_value, "Lvl");
    // mouse_over="TRUE" counts as true in both readers, so the map reader's exact match for
    // always_show does not extend to this attribute.
    EXPECT_TRUE(second->tut_arrow_mouse_over);
    EXPECT_EQ(point(second->tut_box_size), "100,50");
    EXPECT_EQ(point(second->tut_box_pos), "7,8");
  }
  // The reverse case, a pointer without its box: the data reader keeps the pointer and leaves the
  // box unset, while the map reader treats the box as required once there is a tut_arrow.
  const std::string noBox = R"(<tutorial trigger="t"><tut title="a" text="b">
      <tut_arrow x="1" y="2" facing="up"/></tut></tutorial>)";
  auto lenient = read(noBox, false);
  EXPECT_EQ(point(lenient->list_tuts.at(0)->tut_arrow_point), "1,2");
  EXPECT_EQ(point(lenient->list_tuts.at(0)->tut_box_size), "none");
  EXPECT_EQ(errorOf(noBox, true), std::string(FILE_NAME) + ": tut is missing element tut_box");
}

TEST_F(TutorialBucketTest, AZeroOffsetMovesLeftThroughTheMapReaderOnly) {
  struct Case {
    const char* offset;
    const char* data;
    const char* map;
  };
  // The map reader changes the offset only when both numbers are 0, and then x becomes -100. With
  // "5,0" or "0,-3" one number is not 0, so the point passes through unchanged. The data reader
  // keeps a written "0,0" as it is.
  const Case cases[] = {{R"(x="0" y="0")", "0,0", "-100,0"},
                        {R"(x="5" y="0")", "5,0", "5,0"},
                        {R"(x="0" y="-3")", "0,-3", "0,-3"}};
  for (const Case& c : cases) {
    const std::string xml = std::string(R"(<tutorial trigger="t"><tut title="a" text="b"><offset )") +
                            c.offset + "/></tut></tutorial>";
    SCOPED_TRACE(xml);
    EXPECT_EQ(point(read(xml, false)->list_tuts.at(0)->offset), c.data);
    EXPECT_EQ(point(read(xml, true)->list_tuts.at(0)->offset), c.map);
  }
  EXPECT_EQ(point(read(R"(<tutorial><tut><offset y="4"/></tut></tutorial>)", false)
                      ->list_tuts.at(0)
                      ->offset),
            "0,4")
      << "the data reader's missing numbers are 0";
}

TEST_F(TutorialBucketTest, ThePlusFilterKeepsPagesAndActionsOfThePass) {
  // The pages probe the title rule as well as the plus attribute. In the plus pass a title that
  // starts with "talk" in any case stays, even with plus="other", unless it says plus="false".
  // "Talkative" therefore stays, while "talk_ash" goes for its "false" and "tal" goes for being
  // too short to match.
  const std::string xml = R"(<tutorial trigger="t">
      <action id="a_none"/><action id="a_true" plus="true"/><action id="a_TRUE" plus="TRUE"/>
      <action id="a_all" plus="all"/><action id="a_false" plus="false"/>
      <tut title="TALK_$MCG" text="x"/>
      <tut title="talk_ash" text="x" plus="false"/>
      <tut title="Plain" text="x"/>
      <tut title="PlainPlus" text="x" plus="true"/>
      <tut title="PlainAll" text="x" plus="all"/>
      <tut title="Talkative" text="x" plus="other"/>
      <tut title="tal" text="x" plus="maybe"/>
    </tutorial>)";
  struct Case {
    bool plus;
    bool strict;
    Texts actions;
    Texts pages;
  };
  // In the normal pass only "true" drops an element, so a missing, "false" or unknown value is
  // kept. In the plus pass an action needs "true" or "all", and so does a page without a talk
  // title. Results stay in document order.
  const Case cases[] = {
      {false, false, {"a_none", "a_all", "a_false"},
       {"TALK_$MCG", "talk_ash", "Plain", "PlainAll", "Talkative", "tal"}},
      {true, false, {"a_true", "a_TRUE", "a_all"},
       {"TALK_$MCG", "PlainPlus", "PlainAll", "Talkative"}},
      // The map reader compares "plus" as written: "TRUE" is no "true".
      {false, true, {"a_none", "a_TRUE", "a_all", "a_false"},
       {"TALK_$MCG", "talk_ash", "Plain", "PlainAll", "Talkative", "tal"}},
      {true, true, {"a_true", "a_all"}, {"TALK_$MCG", "PlainPlus", "PlainAll", "Talkative"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plus ? "plus pass, " : "normal pass, ") +
                 (c.strict ? "map reader" : "data reader"));
    // The pass has to be set before the read, because the reader itself drops the elements that do
    // not belong to it.
    OmniData::OMNI->PLAY_PLUS = c.plus;
    auto b = read(xml, c.strict);
    EXPECT_EQ(actions(b), c.actions);
    EXPECT_EQ(titles(b), c.pages);
  }
}

TEST_F(TutorialBucketTest, ActionsCarryFiveParametersAndCopiesGetNewOnes) {
  auto b = read(R"(<tutorial trigger="t" id="Intro"><action id="view_skill" p1="Slash" p3="2"/>
      <tut title="a" text="b"/><param type="x" value="y"/><dont_show condition="c" value="d"/>
      <locked value="true"/></tutorial>)",
                false);
  ASSERT_EQ(b->list_actions.size(), 1u);
  // The list has five places whatever the element gives. With only p1 and p3 written, p2, p4 and
  // p5 stay as empty strings, so each value keeps its own position.
  EXPECT_EQ(b->list_actions[0]->params, (Texts{"Slash", "", "2", "", ""}));
  // Set on the original first, so that the false found on the copy shows that the flag was not
  // carried over.
  b->shownYet = true;
  auto c = b->copy();
  EXPECT_FALSE(c->shownYet) << "a copy starts unshown";
  EXPECT_EQ(c->id, "Intro");
  EXPECT_TRUE(c->locked);
  EXPECT_EQ(c->trigger, "t");
  ASSERT_EQ(c->list_actions.size(), 1u);
  EXPECT_NE(c->list_actions[0], b->list_actions[0]) << "actions are new objects";
  EXPECT_EQ(c->list_actions[0]->params, b->list_actions[0]->params);
  // Because the pages are shared, a change made to a page through one bucket is seen through the
  // other.
  EXPECT_EQ(c->list_tuts, b->list_tuts) << "pages are the same objects";
  EXPECT_EQ(c->t_values, b->t_values);
  EXPECT_EQ(c->dont_show_conds, b->dont_show_conds);
  c->list_tuts.clear();
  EXPECT_EQ(b->list_tuts.size(), 1u) << "but the lists are the copy's own";
  EXPECT_EQ(b->toString(), "TutorialBucket{Intro:t tuts=[TutEntry{a,b}]}");
  // destroy() empties the action it is called on. The copy's action still has its id afterwards,
  // which works only because copy() made new action objects instead of sharing them as it does the
  // pages.
  b->list_actions[0]->destroy();
  EXPECT_EQ(b->list_actions[0]->id, "");
  EXPECT_TRUE(b->list_actions[0]->params.empty());
  EXPECT_EQ(c->list_actions[0]->id, "view_skill");
}

TEST_F(TutorialBucketTest, TheMapReaderNamesTheFirstMissingAttributeOrElement) {
  struct Case {
    const char* xml;
    const char* error;
  };
  // Each error names the element and the first attribute the map reader found missing. The file
  // name in front is added in the loop below. Where an element lacks several things, the order of
  // reading decides the message, so reordering the reads in the map reader can change these
  // results.
  const Case cases[] = {
      {R"(<tutorial/>)", "tutorial is missing attribute trigger"},
      {R"(<tutorial trigger="t"><param value="v"/></tutorial>)", "param is missing attribute type"},
      {R"(<tutorial trigger="t"><param type="v"/></tutorial>)", "param is missing attribute value"},
      {R"(<tutorial trigger="t"><dont_show value="v"/></tutorial>)",
       "dont_show is missing attribute condition"},
      {R"(<tutorial trigger="t"><dont_show condition="v"/></tutorial>)",
       "dont_show is missing attribute value"},
      {R"(<tutorial trigger="t"><locked/></tutorial>)", "locked is missing attribute value"},
      {R"(<tutorial trigger="t"><unlock/></tutorial>)", "unlock is missing attribute id"},
      {R"(<tutorial trigger="t"><action p1="x"/></tutorial>)", "action is missing attribute id"},
      {R"(<tutorial trigger="t"><tut text="x"/></tutorial>)", "tut is missing attribute title"},
      {R"(<tutorial trigger="t"><tut title="x"/></tutorial>)", "tut is missing attribute text"},
      {R"(<tutorial trigger="t"><tut title="a" text="b"><offset y="1"/></tut></tutorial>)",
       "offset is missing attribute x"},
      {R"(<tutorial trigger="t"><tut title="a" text="b"><offset x="1"/></tut></tutorial>)",
       "offset is missing attribute y"},
      {R"(<tutorial trigger="t"><tut title="a" text="b"><tut_arrow y="1" facing="f"/><tut_box w="1" h="1" x="1" y="1"/></tut></tutorial>)",
       "tut_arrow is missing attribute x"},
      {R"(<tutorial trigger="t"><tut title="a" text="b"><tut_arrow x="1" y="1"/><tut_box w="1" h="1" x="1" y="1"/></tut></tutorial>)",
       "tut_arrow is missing attribute facing"},
      {R"(<tutorial trigger="t"><tut title="a" text="b"><tut_arrow x="1" y="1" facing="f"/><tut_box w="1" x="1" y="1"/></tut></tutorial>)",
       "tut_box is missing attribute h"},
      // The first missing one in reading order: the trigger before the pages.
      {R"(<tutorial><tut/></tutorial>)", "tutorial is missing attribute trigger"},
      // A page the plus filter drops is still read up to the filter.
      {R"(<tutorial trigger="t"><tut title="x" plus="true"/></tutorial>)",
       "tut is missing attribute text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(errorOf(c.xml, true), std::string(FILE_NAME) + ": " + c.error);
    // An empty error here means that the lenient reader accepted the very text the strict one
    // refused.
    EXPECT_EQ(errorOf(c.xml, false), "") << "the data reader has a default for each";
  }
}

TEST_F(TutorialBucketTest, BothReadersRefuseMoreThanTheCapsBeforeBuilding) {
  // Builds one tutorial holding n copies of the same element, so that only the cap for that
  // element can be reached.
  auto many = [](const char* element, size_t n) {
    std::string xml = R"(<tutorial trigger="t">)";
    for (size_t i = 0; i < n; ++i) xml += element;
    return xml + "</tutorial>";
  };
  struct Case {
    const char* element;
    size_t cap;
    const char* name;
  };
  const Case cases[] = {
      {R"(<param type="a" value="b"/>)", TutorialBucket::MAX_VALUES, "param"},
      {R"(<dont_show condition="a" value="b"/>)", TutorialBucket::MAX_VALUES, "dont_show"},
      {R"(<action id="a"/>)", TutorialBucket::MAX_ACTIONS, "action"},
      {R"(<tut title="a" text="b"/>)", TutorialBucket::MAX_PAGES, "tut"},
  };
  for (const Case& c : cases) {
    for (bool strict : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (strict ? " map" : " data"));
      // The cap itself is still allowed, and one element more is refused. The message carries the
      // cap, not the number found, and both readers word it the same.
      EXPECT_EQ(errorOf(many(c.element, c.cap), strict), "");
      EXPECT_EQ(errorOf(many(c.element, c.cap + 1), strict),
                std::string(FILE_NAME) + ": tutorial has more than " + std::to_string(c.cap) +
                    " " + c.name + " elements");
    }
  }
  // A section filled exactly to the tutorial cap. It must read without error on its own, so that
  // the throw below can only come from adding the second section.
  std::string list = "<section>";
  for (size_t i = 0; i < TutorialBucket::MAX_TUTORIALS; ++i) list += R"(<tutorial trigger="t"/>)";
  const XmlElement full = parse(list + "</section>");
  EXPECT_EQ(TutorialXml::processTutorialXML(full).size(), TutorialBucket::MAX_TUTORIALS);
  const XmlElement one = parse(R"(<section><tutorial trigger="t"/></section>)");
  // Neither section is over the cap alone, but together they hold MAX_TUTORIALS + 1. A count kept
  // per section would let this through.
  for (bool strict : {false, true})
    EXPECT_THROW(TutorialBucket::listFromXML({full, one}, strict), vellum::core::Error)
        << "the cap counts every element of the list";
}

TEST_F(TutorialBucketTest, ListReadersKeepListOrderThenDocumentOrder) {
  // The <other/> between the first two tutorials is skipped without an error and does not disturb
  // their order.
  const XmlElement root = parse(R"(<index>
      <overworld_data><tutorial trigger="a"/><other/><tutorial trigger="b"/></overworld_data>
      <overworld_data><tutorial trigger="c"/></overworld_data></index>)");
  auto triggers = [](const TutorialBucket::Buckets& list) {
    Texts out;
    for (const auto& b : list) out.push_back(b->trigger);
    return out;
  };
  // element() hands over only the first overworld_data, so "c" is absent here. elements() below
  // hands over both, and their tutorials follow one another in one list.
  EXPECT_EQ(triggers(TutorialXml::processTutorialXML(root.element("overworld_data"))),
            (Texts{"a", "b"}));
  EXPECT_EQ(triggers(TutorialXml::processTutorialXMLList(root.elements("overworld_data"))),
            (Texts{"a", "b", "c"}));
  // An empty list of elements gives an empty result, not an error.
  EXPECT_TRUE(TutorialXml::processTutorialXMLList({}).empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
