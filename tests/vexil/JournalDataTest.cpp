// The journal's style file (text styles that inherit from the first "default", link colours)
// and its pages (names, index tabs by position, bounds).
#include "vexil/data/JournalData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/graphics/GraphicsTestUtil.h"
#include "kite/text/KtText.h"
#include "vellum/core/Error.h"
#include "vellum/text/TextFormat.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/data/JournalLinkStyle.h"
#include "vexil/data/JournalTextStyle.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::text::TextFormatAlign;
using vellum::xml::XmlElement;

// Returns the root element and not the document, which is what the setup methods are given.
XmlElement parse(const std::string& xml) {
  return XmlElement::parse(xml, "t.xml").firstElement();
}

// Errors from setupStyles pass straight through, which the test of the style limit relies on.
Ref<JournalData> styled(const std::string& styles) {
  auto data = make<JournalData>();
  data->setupStyles(parse("<journal_style><styles>" + styles + "</styles></journal_style>"));
  return data;
}

// The id is looked up exactly as given, so callers pass it in lower case.
Ref<JournalTextStyle> text(const Ref<JournalData>& data, const std::string& id) {
  return cast<JournalTextStyle>(data->getStyle("text", id));
}

// A bold, underlined, centred default with an aa flag, size 12 and shadow 2; later styles
// inherit its settings where their own value text is empty.
const std::string DEFAULT =
    R"(<text id="default"><bold value="true"/><underline value="true"/><aa value="true"/>
         <size value="12"/><shadow value="2"/><leading value="3"/><letter_spacing value="1.5"/>
         <font value="Verdana"/><align value="center"/><special value="glow"/></text>)";

TEST(JournalDataStyles, TextStylesInheritFromTheFirstDefaultOnly) {
  struct Case {
    const char* what;
    std::string xml;
    const char* id;
    bool bold;
    int32_t size;
    const char* align;
    bool aa;
    const char* font;
  };
  // A style takes from the default whatever it does not set itself, with the aa flag as the
  // exception: "a" has it off unless it turns it on. The default must be the first text style.
  // When "a" comes before it, "a" gets size 0, left alignment and no font, even though a default
  // follows. Font names and alignments are stored in lower case, so "Verdana" becomes "verdana"
  // and "Right" becomes "right".
  const Case cases[] = {
      {"no size inherits", DEFAULT + R"(<text id="a"/>)", "a", true, 12, "center", false,
       "verdana"},
      {"bold false overrides", DEFAULT + R"(<text id="a"><bold value="false"/></text>)", "a", false,
       12, "center", false, "verdana"},
      {"bold without value inherits", DEFAULT + R"(<text id="a"><bold/></text>)", "a", true, 12,
       "center", false, "verdana"},
      {"own align and aa",
       DEFAULT + R"(<text id="a"><align value="Right"/><aa value="true"/></text>)", "a", true, 12,
       "right", true, "verdana"},
      {"first is not default", R"(<text id="a"/>)" + DEFAULT, "a", false, 0, "left", false, ""},
      {"no default at all", R"(<text id="a"><size value="9"/></text>)", "a", false, 9, "left",
       false, ""},
      {"capital id is stored lower", DEFAULT + R"(<text id="Big"><size value="20"/></text>)", "big",
       true, 20, "center", false, "verdana"},
      {"default keeps its own aa", DEFAULT, "default", true, 12, "center", true, "verdana"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = styled(c.xml);
    // A lookup that finds nothing gives null, so the assert must come before the fields are read.
    auto s = text(data, c.id);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->bold, c.bold);
    EXPECT_EQ(s->size, c.size);
    EXPECT_EQ(s->align, c.align);
    EXPECT_EQ(s->aa, c.aa);
    EXPECT_EQ(s->font, c.font);
  }
  // The id as written in the file finds nothing.
  EXPECT_FALSE(styled(DEFAULT + R"(<text id="Big"/>)")->getStyle("text", "Big"));
  // Every inherited setting, and a replaced default that later texts ignore.
  auto data = styled(DEFAULT + R"(<text id="default"><size value="30"/></text><text id="b"/>)");
  // The second default, size 30, takes the first one's place under its id, yet "b" still gets 12,
  // because inheritance stays tied to the first.
  auto b = text(data, "b");
  EXPECT_EQ(b->size, 12);
  EXPECT_TRUE(b->underline);
  EXPECT_FALSE(b->italic);
  EXPECT_EQ(b->shadow, 2);
  EXPECT_EQ(b->leading, 3);
  EXPECT_DOUBLE_EQ(b->letter_spacing, 1.5);
  EXPECT_EQ(b->special, "glow");
  EXPECT_EQ(text(data, "default")->size, 30);
}

TEST(JournalDataStyles, LinkColoursAndTheirErrors) {
  // Six digits get full alpha, so #ABCDEF becomes 0xFFABCDEF, while eight digits keep the alpha
  // they give, as in 0x40112233. Both the "#" and the "0x" prefix are read, and so is a colour
  // name such as "red". The id "odd" matches no field and is passed over.
  auto data = styled(R"(<link id="Default"><color id="old" value="#ABCDEF"/>
      <color id="new" value="0x80112233"/><color id="odd" value="0xffffff"/>
      <color id="new" value="0x40112233"/></link>
      <link id="named"><color id="old_over" value="red"/><color id="new_over" value="0x010203"/></link>)");
  auto link = cast<JournalLinkStyle>(data->getStyle("link", "default"));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->id, "default");
  EXPECT_EQ(link->color_old, 0xFFABCDEFu);
  EXPECT_EQ(link->color_new, 0x40112233u);  // the later "new" wins
  // A colour that isn't set stays 0, and links do not take it from the default link: "named" below
  // keeps 0 for its old colour.
  EXPECT_EQ(link->color_old_over, 0u);
  EXPECT_EQ(link->color_new_over, 0u);
  auto named = cast<JournalLinkStyle>(data->getStyle("link", "named"));
  EXPECT_EQ(named->color_old_over, 0xFFFF0000u);
  EXPECT_EQ(named->color_new_over, 0xFF010203u);
  EXPECT_EQ(named->color_old, 0u);
  // Text and link styles are kept apart by kind, so a default link is not found as a text style.
  EXPECT_FALSE(data->getStyle("text", "default"));
  EXPECT_FALSE(data->getStyle("link", "Default"));

  // A bad colour names the link style and the value; the styles before it stay.
  auto bad = make<JournalData>();
  try {
    // The root is called "s" here, which shows that its name is not checked.
    bad->setupStyles(parse(R"(<s><styles><text id="default"/><link id="Ok"/>
        <link id="Broken"><color id="old" value="#12345G"/></link></styles></s>)"));
    ADD_FAILURE() << "a bad colour was read";
  } catch (const vellum::core::Error& e) {
    // The message quotes the folded forms, so "Broken" and "#12345G" appear in lower case.
    EXPECT_EQ(e.message(), "link style \"broken\": \"#12345g\" is not a colour");
  }
  // Loading styles is not all or nothing: what was read before the bad colour remains, and the
  // broken style itself is not stored.
  ASSERT_TRUE(bad->styles);
  EXPECT_TRUE(bad->getStyle("text", "default"));
  EXPECT_TRUE(bad->getStyle("link", "ok"));
  EXPECT_FALSE(bad->getStyle("link", "broken"));

  EXPECT_EQ(bad->digestHexColor("0xff00ff"), 0xFFFF00FFu);
  // Five digits are refused rather than padded.
  EXPECT_THROW(bad->digestHexColor("0xff00f"), vellum::core::Error);
}

// Font definitions are made for a text object of the bitmap cache's engine.
class JournalDataDefs : public kite::test::CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    // The game height is a global that the scaling reads, so it is saved before a test changes it.
    _height = kite::KtG::height;
  }
  void TearDown() override {
    // The height goes back before the base class takes its own parts down, in the reverse order of
    // SetUp.
    kite::KtG::height = _height;
    CacheTest::TearDown();
  }
  int32_t _height = 0;
};

TEST_F(JournalDataDefs, DefinitionsAreScaledToTheGameHeight) {
  auto data = styled(DEFAULT + R"(<text id="plain"><bold value="false"/><align value="middle"/>
      </text><text id="both"><italic value="true"/></text>)");
  auto field = make<kite::text::KtText>(0.0, 0.0, 100.0, std::string("x"), 8);
  struct Case {
    int32_t height;
    const char* id;
    int32_t size;
    double leading;
    double spacing;
    std::optional<TextFormatAlign> align;
  };
  // Sizes scale by height / 600 and lose their fraction. At 900 the factor is 1.5: size 12 becomes
  // 18, leading 3 becomes 4.5 and then 4, and spacing 1.5 becomes 2.25 and then 2. At 600 the
  // spacing of 1.5 still drops to 1. "plain" takes its size and spacing from the default, but
  // "middle" is no known alignment, so the format has none.
  const Case cases[] = {{900, "default", 18, 4, 2, TextFormatAlign::CENTER},
                        {600, "default", 12, 3, 1, TextFormatAlign::CENTER},
                        {1200, "plain", 24, 6, 3, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + c.id);
    // The styles were read before the height is set, so the scaling must happen in getStyleDef and
    // not at load time. One JournalData can thus serve several heights.
    kite::KtG::height = c.height;
    auto def = data->getStyleDef(field, "text", c.id);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->get_size(), c.size);
    ASSERT_TRUE(def->format);
    EXPECT_EQ(def->format->leading, c.leading);
    EXPECT_EQ(def->format->letterSpacing, c.spacing);
    EXPECT_EQ(def->format->align, c.align);
    EXPECT_EQ(def->format->font, "verdana");
  }
  // The text's own border is kept.
  field->setBorderStyle(kite::text::KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF102030u),
                        2);
  // The definition starts from the border the text object already has, so the outline, its colour
  // and its size 2 come through unchanged.
  auto both = data->getStyleDef(field, "text", "both");
  EXPECT_EQ(both->border->style, kite::text::KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(both->border->color, kite::util::KtColor(0xFF102030u));
  EXPECT_EQ(both->border->size, 2);
  // Italic is the style's own setting; bold and underline come from the default, and the three are
  // combined.
  EXPECT_EQ(both->format->bold, true);
  EXPECT_EQ(both->format->italic, true);
  EXPECT_EQ(both->format->underline, true);
  // The last step names the bold italic file: "verdana" with the letter "z".
  EXPECT_EQ(both->getFontStyle(both->file.empty() ? both->name : both->file), "z");
  // A link style has no definition, nor has an unknown id.
  auto linked = styled(R"(<link id="default"/>)");
  // The link style does exist here, so null comes from its kind and not from a failed lookup.
  EXPECT_FALSE(linked->getStyleDef(field, "link", "default"));
  EXPECT_FALSE(data->getStyleDef(field, "text", "Both"));
}

// Positions are set so that file order and tab order differ: "people" has none and counts as 0,
// "beasts" has 1 and the second "lore" has 2. The first "lore" has 3 and would come last as well,
// so the title is what tells the two apart. The note element has the attributes of an entry but is
// not one.
const char* PAGES = R"(<journal>
  <entry category="Lore" page="Index" position="3" title="$lore"/>
  <entry category="lore" page="index" position="2" title="$lore2"/>
  <entry category="beasts" page="index" position="1"/>
  <entry category="people" page="index"/>
  <entry category="a:b" page="index" position="-5"/>
  <entry category="lore" page="ford"/>
  <note category="x" page="index"/>
</journal>)";

TEST(JournalDataEntries, NamesAndIndexesByPosition) {
  auto data = make<JournalData>();
  data->setupJournal(parse(PAGES));
  std::vector<std::string> order;
  // The order is checked by category because each expected tab has a different one.
  for (const XmlElement& e : data->getIndexes()) order.push_back(e.attribute("category"));
  // The later "lore" replaces the capitalised one; "a:b:index" is not an index page.
  EXPECT_EQ(order, (std::vector<std::string>{"people", "beasts", "lore"}));
  // Entries are stored under "category:page" in lower case, so the two "lore" entries share one
  // key and the later one wins.
  EXPECT_EQ(data->getEntry("lore:index").attribute("title"), "$lore2");
  // Being left out of the tabs does not remove an entry. Its key splits into "a", "b" and "index",
  // and the tab test looks at the second part, which is "b".
  EXPECT_TRUE(data->getEntry("a:b:index"));
  EXPECT_TRUE(data->getEntry("lore:ford"));
  // As with styles, the key is folded when stored but not when looked up.
  EXPECT_FALSE(data->getEntry("Lore:Ford"));
  EXPECT_FALSE(data->getEntry("x:index"));
  // Positions compare as numbers. A missing one sorts before 1, and the unreadable "x" ties with a
  // missing one, so neither raises an error.
  EXPECT_EQ(data->mySort(parse(R"(<e position="3"/>)"), parse(R"(<e position="1"/>)")), 1);
  EXPECT_EQ(data->mySort(parse(R"(<e/>)"), parse(R"(<e position="1"/>)")), -1);
  EXPECT_EQ(data->mySort(parse(R"(<e position="x"/>)"), parse(R"(<e/>)")), 0);

  // A page "index:more" splits with "index" second, so it is listed as a tab too.
  auto split = make<JournalData>();
  // The key "c:index:more" has "index" as its second part. "indexes" does not count, since that
  // part must match whole.
  split->setupJournal(parse(R"(<j><entry category="c" page="index:more" position="1"/>
      <entry category="c" page="indexes"/></j>)"));
  ASSERT_EQ(split->getIndexes().size(), 1u);
  EXPECT_EQ(split->getIndexes()[0].attribute("page"), "index:more");

  auto empty = make<JournalData>();
  // Asking for tabs before setupJournal() has run gives an empty list, not a crash.
  EXPECT_TRUE(empty->getIndexes().empty());
  empty->setupJournal(parse("<journal/>"));
  EXPECT_TRUE(empty->entries->empty());
  EXPECT_TRUE(empty->getIndexes().empty());
  EXPECT_FALSE(empty->getEntry(":"));
}

TEST(JournalDataEntries, FilesBeyondTheBoundsAreRefusedWhole) {
  auto repeat = [](const std::string& item, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += item;
    return s;
  };
  struct Case {
    const char* what;
    std::string xml;
    const char* message;
  };
  // Each file goes one past a single limit, so the message shows which check fired. The entries in
  // the first row have no attributes and would share one key, yet they are refused, so the limit
  // counts elements and not distinct names. Later messages name the entry as "c:p", which tells
  // whoever wrote the file where to look.
  const Case cases[] = {
      {"entries", "<j>" + repeat("<entry/>", JournalData::MAX_ENTRIES + 1) + "</j>",
       "the journal holds more than 4096 entries"},
      {"pages",
       "<j><entry category='c' page='p'>" + repeat("<page/>", JournalData::MAX_PAGES + 1) +
           "</entry></j>",
       "entry \"c:p\" holds more than 64 pages"},
      {"items in a layout",
       "<j><entry category='c' page='p'><page><layout>" +
           repeat("<image/>", JournalData::MAX_ITEMS + 1) + "</layout></page></entry></j>",
       "entry \"c:p\" holds more than 256 items"},
      {"a long text",
       "<j><entry category='c' page='p'><lookup><text>" +
           std::string(JournalData::MAX_TEXT + 1, 'a') + "</text></lookup></entry></j>",
       "entry \"c:p\" holds a text longer than 16384 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = make<JournalData>();
    // A good journal is loaded first so that there is something to lose when the second load
    // fails.
    data->setupJournal(parse("<j><entry category='old' page='one'/></j>"));
    try {
      // The error must come before the stored entries are replaced. This differs from setupStyles,
      // which keeps the part it had read when it failed.
      data->setupJournal(parse(c.xml));
      ADD_FAILURE() << "read";
    } catch (const vellum::core::Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // The pages read before stay as they were.
    EXPECT_TRUE(data->getEntry("old:one"));
  }
  std::string styles;
  // The loop includes MAX_STYLES itself, which makes one style too many. The ids differ, so none
  // of them replaces another.
  for (size_t i = 0; i <= JournalData::MAX_STYLES; ++i)
    styles += "<text id='" + std::to_string(i) + "'/>";
  EXPECT_THROW(styled(styles), vellum::core::Error);
}

}  // namespace
}  // namespace com::corvanta::vexil
