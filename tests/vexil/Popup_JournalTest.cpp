// The journal popup over a screen: tabs and their counts, page ids, sub-pages and the "more"
// button, links, the visited record and closing once.
#include "vexil/ui/Popup_Journal.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "BuildPaths.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"
#include "vexil/ScreenFixture.h"
#include "vexil/party/PartyData.h"
#include "vexil/data/JournalData.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/LexiconEx.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// Counts the "close_journal" events, so a test can tell a popup that reports its closing once from
// one that does so twice, and passes each event on to the base screen as usual.
class ClosingScreen : public VEXILState {
 public:
  int closes = 0;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "close_journal") ++closes;
    VEXILState::getEvent(name, sender, data, params);
  }
};

// A party of two heroes known by class.
class TwoHeroes : public PartyData {
 public:
  // The names are lower case, so raising them is left to the popup. "ross" ends in s and "ada"
  // does not, which gives one name for each form of the possessive.
  std::string getHeroName(const std::string& cls) override {
    if (cls == "ross") return "ross";
    if (cls == "ada") return "ada";
    return "Nobody";
  }
};

// Reads a file by its path below the source directory. One that cannot be opened gives an empty
// string and no error here, so a wrong path shows up only where the text is used.
std::string readSource(const std::string& path) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A small book with one entry per behaviour tested. "deeds" has three sub-pages, two with ids that
// can be unlocked, and "links" has two spans marked with @ that share a target. "long" wraps over
// several lines, "plus" picks its layout by the pass, the entry with an empty page answers an id
// that names none, and "names" holds placeholders.
const char* const JOURNAL = R"(<journal>
  <entry category="journal" page="index" position="1" title="Journal">
    <page><text>Index @Deeds@</text></page>
  </entry>
  <entry category="bestiary" page="index" position="2" title="Beasts" id="beasts"/>
  <entry category="journal" page="deeds">
    <page><text>zero</text></page>
    <page sub_page="1"><text id="open">one</text></page>
    <page sub_page="2"><text id="locked">two</text></page>
  </entry>
  <entry category="journal" page="links">
    <page><text link="journal:deeds">Åsa écrit @the deeds@ and @more@</text></page>
  </entry>
  <entry category="journal" page="long">
    <page><text link="journal:deeds">Read @the deeds@ kept by the fire, night after night, by every keeper who held the post before the road north was closed to the carts and to the traders who came with them.</text></page>
  </entry>
  <entry category="journal" page="plus">
    <lookup>
      <text name="first">first pass</text>
      <text name="second">second pass</text>
      <text name="both" x="7">both passes</text>
      <text name="half">half</text>
      <image name="box" src="placeholder" w="30" h="20"/>
      <image name="lost" src="nothing:here"/>
    </lookup>
    <page>
      <layout plus="false"><text name="first" x="40" y="10"/><text name="both"/></layout>
      <layout plus="true"><text name="second" x="60" y="10"/><text name="half"/></layout>
      <layout><image name="box" x="5" y="5"/><image name="lost" x="100" y="5"/></layout>
      <text>own text</text>
    </page>
  </entry>
  <entry category="journal" page="">
    <page><text>blank page</text></page>
  </entry>
  <entry category="journal" page="names">
    <page><text>[berserker_ox] waits at [berserker_ox_pos] post. [berserker_ox_up]!</text></page>
  </entry>
</journal>)";

// Gives the hub a journal and two progress records, one for the first pass and one for the plus
// pass, and opens a screen that the popup can lie over.
class Popup_JournalTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The layout is the project's own file and not a copy, so the widget names used below, such as
    // "btn_more" and "btn_index_0", have to exist in it.
    addText("assets/xml/ui/popup_journal.xml", readSource("assets/xml/ui/popup_journal.xml"));
    hub->journalData = make<JournalData>();
    hub->journalData->setupJournal(
        vellum::xml::XmlElement::parse(std::string_view(JOURNAL), "journal.xml").firstElement());
    hub->journalProgress_normal = make<JournalProgress>();
    hub->journalProgress_normal->init();
    // Only "open" is unlocked, and only in the first pass's record. The text "locked" on the next
    // sub-page stays hidden, and the popup starts with one entry not yet visited.
    hub->journalProgress_normal->unlockContent("journal:deeds:open");
    hub->journalProgress_plus = make<JournalProgress>();
    hub->journalProgress_plus->init();
    screen = make<ClosingScreen>();
    open(screen);
  }
  // Opens a new popup and runs a step so that the screen takes it up. The cast gives null if there
  // is no such sub-state, so callers check the result. To open a second one, close the first and
  // step.
  Ref<Popup_Journal> openJournal() {
    screen->openSubState(make<Popup_Journal>());
    step();
    return cast<Popup_Journal>(screen->subState);
  }
  // The journal opened on a page, with the link buttons that page shows.
  std::pair<Ref<Popup_Journal>, std::vector<Ref<KtUIButton>>> openOn(const std::string& page) {
    auto p = openJournal();
    // Returned without links, so a caller that first asserts the number of links stops there and
    // does not go on to use a null popup.
    if (!p) return {};
    p->openPage(page);
    return {p, links(p)};
  }
  // A name the layout does not have counts as not shown, the same as a hidden widget.
  static bool shown(const Ref<Popup_Journal>& p, const std::string& name) {
    auto w = p->_ui->getAsset(name);
    return w && w->visible;
  }
  // Texts of earlier pages stay in the group to be used again and are merely no longer alive, so
  // the filter is what leaves those of the current page.
  static std::vector<std::string> texts(const Ref<Popup_Journal>& p) {
    std::vector<std::string> out;
    for (const auto& m : *p->group_text->get_members())
      if (auto t = cast<kite::addons::ui::KtUIText>(m); t && t->alive) out.push_back(t->text);
    return out;
  }
  // The link buttons of the current page. Like the texts, those of earlier pages remain members of
  // their group and have to be skipped.
  static std::vector<Ref<KtUIButton>> links(const Ref<Popup_Journal>& p) {
    std::vector<Ref<KtUIButton>> out;
    for (const auto& m : *p->group_link_btns->get_members())
      if (auto b = cast<KtUIButton>(m); b && b->alive) out.push_back(b);
    return out;
  }
  // Looks for the exact text among those still in use and gives null if there is none, so a caller
  // that wants a readable failure asserts it first.
  Ref<kite::addons::ui::KtUIText> textOf(const Ref<Popup_Journal>& p, const std::string& text) {
    for (const auto& m : *p->group_text->get_members())
      if (auto t = cast<kite::addons::ui::KtUIText>(m); t && t->alive && t->text == text) return t;
    return nullptr;
  }
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { step(); });
  }
  Ref<ClosingScreen> screen;
};

// An id reads category, page and sub-page, divided by colons. The number passed beside it applies
// only when the id has no third part.
TEST_F(Popup_JournalTest, PageIdsPickCategoryPageAndSubPage) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->curr_index, "journal");
  EXPECT_EQ(p->curr_page, "index");
  struct Case {
    const char* id;
    int32_t arg;
    const char* category;
    const char* page;
    int32_t sub;
  };
  // "journal:deeds" with 1 opens sub-page 1, while "journal:deeds:x" with 2 opens sub-page 0: the
  // third part wins even when it is not a number. "journal" alone leaves the page empty, and with
  // it the sub-page at 0.
  const Case cases[] = {{"journal:deeds:2", 0, "journal", "deeds", 2},
                        {"journal:deeds", 1, "journal", "deeds", 1},
                        {"journal", 3, "journal", "", 0},
                        {"journal:deeds:x", 2, "journal", "deeds", 0},
                        {"nowhere:page", 0, "nowhere", "page", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    p->openPage(c.id, c.arg);
    EXPECT_EQ(p->curr_index, c.category);
    EXPECT_EQ(p->curr_page, c.page);
    EXPECT_EQ(p->sub_page, c.sub);
    auto& visited = *hub->journalProgress_normal->pages_visited;
    // The id is noted exactly as it was asked for, even when the book has no such category.
    EXPECT_NE(std::find(visited.begin(), visited.end(), c.id), visited.end());
  }
  // An id without a page finds the entry whose page is the empty string and not the category's
  // index.
  p->openPage("journal");
  EXPECT_EQ(texts(p), std::vector<std::string>{"blank page"});
  p->openPage("nowhere:page");
  // The text of the page before must not stay behind when the new id leads nowhere.
  EXPECT_TRUE(texts(p).empty());
}

TEST_F(Popup_JournalTest, SubPagesTurnAndMoreHidesBeforeOnlyLockedContent) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->openPage("journal:deeds");
  EXPECT_EQ(texts(p), std::vector<std::string>{"zero"});
  // The next sub-page has an unlocked text, so there is something to turn to.
  EXPECT_TRUE(shown(p, "btn_more"));
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("more"))}));
  EXPECT_EQ(p->sub_page, 1);
  EXPECT_EQ(texts(p), std::vector<std::string>{"one"});
  EXPECT_TRUE(shown(p, "btn_back"));
  EXPECT_FALSE(shown(p, "btn_more"));  // sub-page 2 holds only a locked text
  // Called directly, past the hidden button, it still turns to sub-page 2. That page shows no
  // text, because its only one is locked.
  p->onClickMore();
  EXPECT_TRUE(texts(p).empty());
}

// Back retraces the pages turned, links, tabs and "more" alike, the latest first; with none
// left it turns to the sub-page before, and stays on the first.
TEST_F(Popup_JournalTest, BackRetracesThePagesTurnedThenTheSubPages) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  auto tab = cast<KtUIButton>(p->_ui->getAsset("btn_index_0"));
  EXPECT_FALSE(shown(p, "btn_back")) << "the first page has nothing to go back to";
  // The tab is passed as the sender. The index is already open, so this click must not add a step
  // to the way back.
  p->getEvent("click_button", tab, Dynamic(), Dynamic::array({Dynamic(std::string("index"))}));
  EXPECT_FALSE(shown(p, "btn_back")) << "the page's own tab turns no page";
  // Presses "back" and gives the place it led to as category, page and sub-page, as in
  // "journal:deeds:1".
  auto back = [&] {
    p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("back"))}));
    return p->curr_index + ":" + p->curr_page + ":" + std::to_string(p->sub_page);
  };
  // The way runs from the index to deeds, by "more" to its sub-page 1, and on to links. Back
  // therefore gives deeds:1, deeds:0 and the index, whichever kind of click turned the page.
  p->onClickLink("journal:deeds");
  p->onClickMore();
  p->onClickLink("journal:links");
  EXPECT_TRUE(shown(p, "btn_back"));
  EXPECT_FALSE(tab->toggled);
  EXPECT_EQ(back(), "journal:deeds:1");
  EXPECT_EQ(texts(p), std::vector<std::string>{"one"});
  EXPECT_EQ(back(), "journal:deeds:0");
  EXPECT_EQ(back(), "journal:index:0");
  EXPECT_TRUE(tab->toggled) << "the index's tab is on again";
  EXPECT_FALSE(shown(p, "btn_back"));
  EXPECT_EQ(back(), "journal:index:0") << "nothing before the first page";
  // A page opened at its third sub-page, with the way there forgotten: the sub-pages before.
  p->openPage("journal:deeds:2");
  // With no history left, back can only count the sub-page down, from 2 to 1 to 0.
  p->history.clear();
  EXPECT_EQ(back(), "journal:deeds:1");
  EXPECT_EQ(back(), "journal:deeds:0");

  // The way back keeps the latest pages only.
  for (size_t i = 0; i < Popup_Journal::HISTORY_PAGES + 6; ++i)
    p->openPage("journal:deeds:" + std::to_string(i % 3));
  // The loop turns more pages than the limit, going round sub-pages 0, 1 and 2 so that each id
  // differs from the one before it. The oldest steps have to fall away.
  EXPECT_EQ(p->history.size(), Popup_Journal::HISTORY_PAGES);
  p->close();
  step();
  p = openJournal();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->history.empty()) << "a book opened again starts at its index";
}

TEST_F(Popup_JournalTest, TabsShowWhenUnlockedAndOpenTheirOwnCategory) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  EXPECT_TRUE(shown(p, "btn_index_0"));
  EXPECT_FALSE(shown(p, "btn_index_1"));  // "beasts" is locked
  // A locked tab is not merely hidden; it is left out of the list of tabs altogether.
  EXPECT_EQ(p->indexBtns.size(), 1u);
  p->openPage("journal:deeds");
  // The tab stands for the index page alone. Another page of the same category turns it off.
  EXPECT_FALSE(cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->toggled);
  auto tab = cast<KtUIButton>(p->_ui->getAsset("btn_index_0"));
  // Both tabs send the same parameter "index", so the popup can tell them apart only by the
  // sender.
  p->getEvent("click_button", tab, Dynamic(), Dynamic::array({Dynamic(std::string("index"))}));
  EXPECT_EQ(p->curr_page, "index");
  EXPECT_TRUE(tab->toggled);
  // Once unlocked the second tab shows; it opens its entry's category, not "journal1".
  hub->journalProgress_normal->unlockContent("beasts");
  p->close();
  step();
  p = openJournal();
  ASSERT_TRUE(p);
  auto beasts = cast<KtUIButton>(p->_ui->getAsset("btn_index_1"));
  EXPECT_TRUE(beasts->visible);
  // The popup opened again starts in the journal, so the tab just unlocked shows but is not
  // pressed.
  EXPECT_TRUE(cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->toggled);
  EXPECT_FALSE(beasts->toggled);
  p->getEvent("click_button", beasts, Dynamic(), Dynamic::array({Dynamic(std::string("index"))}));
  EXPECT_EQ(p->curr_index + ":" + p->curr_page, "bestiary:index");
  EXPECT_TRUE(beasts->toggled);
  EXPECT_FALSE(cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->toggled);
}

TEST_F(Popup_JournalTest, CountsOnTabsFollowNewEntries) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  auto label = cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->label;
  ASSERT_TRUE(label);
  // The title is read as a locale key, lower-cased; "journal:deeds:open" is not yet visited.
  EXPECT_EQ(label->text, "journal\n(1)");
  // No text in the sample book has this id. The count rises all the same, because it goes by the
  // unlocked ids in the progress record and not by the pages.
  hub->journalProgress_normal->unlockContent("journal:deeds:more");
  p->updateText();
  EXPECT_EQ(label->text, "journal\n(2)");
  hub->journalProgress_normal->content_unlocked->clear();
  p->updateText();
  // With nothing new, the whole second line goes, not just the number, so no "(0)" is left.
  EXPECT_EQ(label->text, "journal");
}

TEST_F(Popup_JournalTest, ALinkOpensItsPageAndCloseTellsTheScreenOnce) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  // A link's click carries two parameters: the word "link" and then the id of the page to open.
  p->getEvent("click_button", nullptr, Dynamic(),
              Dynamic::array({Dynamic(std::string("link")), Dynamic(std::string("journal:deeds:1"))}));
  EXPECT_EQ(p->curr_page, "deeds");
  EXPECT_EQ(p->sub_page, 1);
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("close"))}));
  step();
  // Counted after a step, so a second event sent while the popup is being taken down would be seen
  // as well.
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
}

TEST_F(Popup_JournalTest, NamePlaceholdersFillWithCaseAndPossessive) {
  hub->party_data = make<TwoHeroes>();
  auto p = openJournal();
  ASSERT_TRUE(p);
  // The endings apply in turn: "_pos" adds the possessive, then "_up" raises the whole word, so
  // "ada" becomes "Ada's" and then "ADA'S". A bracket that names no hero stays as written.
  const std::pair<const char*, const char*> cases[] = {
      {"[ross_hero_pos]", "Ross'"},         {"[ada_hero_pos]", "Ada's"},
      {"[ada_hero_pos_up]", "ADA'S"},       {"[ada_hero_up]", "ADA"},
      {"[ada_hero] and [ada_hero]", "Ada and Ada"}, {"[zed_hero]", "Nobody"},
      {"[lonely]", "[lonely]"},             {"no names", "no names"}};
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(p->fillNames(in), out);
  }
}

// The game's word for someone met but not known, in the "ui" table; other keys as given.
class StrangerLexicon : public LexiconEx {
 public:
  // In safe mode an unknown key comes back as itself, otherwise as nothing. The context has to be
  // "ui" for the one word this lexicon knows.
  std::optional<std::string> get(const std::optional<std::string>& flag,
                                 const std::optional<std::string>& context, bool safe) override {
    if (context == "ui" && flag == "$MISC_STRANGER") return std::string("stranger");
    return safe ? flag : std::nullopt;
  }
};

// A page naming a hero by class and handle whom the party does not hold calls him by the
// game's word for a stranger, its first letter raised, in every case the placeholder asks.
TEST_F(Popup_JournalTest, APageWhoseHeroIsMissingNamesAStranger) {
  hub->party_data = make<TwoHeroes>();
  hub->LOCALE_DATA = make<StrangerLexicon>();
  auto p = openJournal();
  ASSERT_TRUE(p);
  // Makes sure the party really lacks this hero; were he in it, the page would name him and the
  // test would show nothing.
  ASSERT_FALSE(hub->party_data->getCharacter("berserker", std::string("ox")));
  p->openPage("journal:names");
  EXPECT_EQ(texts(p),
            std::vector<std::string>{"Stranger waits at Stranger's post. STRANGER!"});
}

TEST_F(Popup_JournalTest, LinkSpansGetOneButtonPerTargetOverTheirLettersAndArePooled) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->openPage("journal:links");
  ASSERT_EQ(links(p).size(), 1u);
  // Then with the sample styles, whose link colours take the markers' place.
  hub->journalData->setupStyles(
      vellum::xml::XmlElement::parse(readSource("assets/xml/journal_style.xml"), "journal_style.xml")
          .firstElement());
  // The styles are applied as a page is laid out, so the page has to be opened again after they
  // are set.
  p->openPage("journal:links");
  auto text = textOf(p, "Åsa écrit the deeds and more");
  ASSERT_TRUE(text) << ::testing::PrintToString(texts(p));
  auto shown = links(p);
  // The button is made for the target and not for the span: "the deeds" and "more" both lead to
  // "journal:deeds", so one button serves them.
  ASSERT_EQ(shown.size(), 1u);  // two spans, one target
  EXPECT_EQ(shown[0]->name.value_or(""), "journal:deeds");
  ASSERT_TRUE(shown[0]->params);
  EXPECT_EQ((*shown[0]->params)[0].asString(), "link");
  // "the deeds" starts at character 10 (byte 12): the box sits over that letter.
  auto box = text->textField->getCharBoundaries(10);
  ASSERT_TRUE(box);
  // The letter's box is measured inside the text field, so the text's own place, cut to whole
  // pixels, has to be added.
  EXPECT_DOUBLE_EQ(shown[0]->x, std::trunc(text->x) + box->x);
  // "the deeds" has nine characters, so a button less than five letters wide would cover only part
  // of the span.
  EXPECT_GT(shown[0]->get_width(), box->width * 5);
  // Counted before the page is left and opened again. Equal sizes afterwards mean that the old
  // buttons and texts were used again and no new ones were added.
  const size_t buttons = p->group_link_btns->get_members()->size();
  const size_t textsMade = p->group_text->get_members()->size();
  p->openPage("journal:deeds");
  p->openPage("journal:links");
  EXPECT_EQ(p->group_link_btns->get_members()->size(), buttons);
  EXPECT_EQ(p->group_text->get_members()->size(), textsMade);
}

// A link inside a text of many lines takes a click on its own line only: a click on the
// words below it reads on.
TEST_F(Popup_JournalTest, ALinkOnOneLineOfALongTextIsThatLineHigh) {
  const auto [p, shown] = openOn("journal:long");
  ASSERT_EQ(shown.size(), 1u);
  auto text = textOf(p, "Read the deeds kept by the fire, night after night, by every keeper who "
                        "held the post before the road north was closed to the carts and to the "
                        "traders who came with them.");
  ASSERT_TRUE(text && text->textField) << ::testing::PrintToString(texts(p));
  // "Read " takes characters 0 to 4, so character 5 is the first letter of the link.
  auto letter = text->textField->getCharBoundaries(5);
  ASSERT_TRUE(letter);
  // Without a text of more than two lines, the click further down would land outside the text and
  // prove nothing.
  ASSERT_GT(text->textField->get_textHeight(), 2 * letter->height) << "the text takes lines";
  EXPECT_LE(shown[0]->get_height(), letter->height + 1);
  // Two letter heights below the top of the link is past its own line but still within the text.
  clickAt(shown[0]->x + 2, shown[0]->y + letter->height * 2);
  EXPECT_EQ(p->curr_page, "long") << "a click on the line below";
}

TEST_F(Popup_JournalTest, AMouseClickOnALinkOpensItsPage) {
  const auto [p, shown] = openOn("journal:links");
  ASSERT_EQ(shown.size(), 1u);
  // The middle of the button, so that rounding at its edges does not matter.
  clickAt(shown[0]->x + shown[0]->get_width() / 2, shown[0]->y + shown[0]->get_height() / 2);
  EXPECT_EQ(p->curr_page, "deeds");
  auto& visited = *hub->journalProgress_normal->pages_visited;
  EXPECT_NE(std::find(visited.begin(), visited.end(), "journal:deeds"), visited.end());
}

// The link buttons are made as a page is laid out, after the layout's widgets were given to
// the keys' hand: each is one it reaches, a page shown again with its pooled buttons too, and
// Return on a link opens its page as a click does.
TEST_F(Popup_JournalTest, EveryLinkIsReachedByTheKeysHandAndReturnOpensIt) {
  auto p = openJournal();
  ASSERT_TRUE(p && p->cursor);
  // The links page comes twice: the first time its buttons are new, the second time they come from
  // the pool. The deeds page between them has no links and makes the popup put them away.
  for (const char* page : {"journal:links", "journal:deeds", "journal:links"}) {
    p->openPage(page);
    for (const auto& link : links(p))
      EXPECT_TRUE(p->cursor->jumpTo(link)) << page << ": " << link->name.value_or("?");
  }
  const auto shown = links(p);
  ASSERT_EQ(shown.size(), 1u);
  p->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_ARROWS);
  ASSERT_TRUE(p->cursor->jumpTo(shown[0]));
  // The two steps after the key let the press travel from the cursor to the button and on to the
  // popup before the page is checked.
  tap(kite::input::keyboard::KtKey::ENTER);
  step();
  step();
  EXPECT_EQ(p->curr_page, "deeds");
}

TEST_F(Popup_JournalTest, LayoutsFollowThePassAndItemsTheirUnlocks) {
  struct Case {
    bool plus;
    std::vector<std::string> texts;
  };
  // "half" is unlocked in the first pass's record only, while the other items are unlocked in
  // both. In the plus pass it is still listed, but drawn at half strength.
  hub->journalProgress_normal->unlockContent("journal:plus:half");
  for (const auto& id : {"first", "second", "both", "box", "lost"}) {
    hub->journalProgress_normal->unlockContent(std::string("journal:plus:") + id);
    hub->journalProgress_plus->unlockContent(std::string("journal:plus:") + id);
  }
  // A layout is chosen by its "plus" value. "half" is missing from the first row although it is
  // unlocked there, because it stands only in the layout for the plus pass.
  const Case cases[] = {{false, {"first pass", "both passes"}},
                        {true, {"second pass", "half"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plus);
    // Set before the popup is opened, as it decides which layout and which progress record apply.
    hub->PLAY_PLUS = c.plus;
    auto p = openJournal();
    ASSERT_TRUE(p);
    p->openPage("journal:plus");
    std::vector<std::string> got = texts(p);
    // Pooled texts keep their place in the group, so their order need not be that of the page;
    // both lists are sorted before they are compared.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = c.texts;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);  // never the page's own text
    if (c.plus) {
      EXPECT_DOUBLE_EQ(textOf(p, "half")->alpha, 0.5);  // unlocked in the first pass only
      EXPECT_DOUBLE_EQ(textOf(p, "second pass")->alpha, 1.0);
      // "half" has no x: it keeps the offset "second" set.
      EXPECT_DOUBLE_EQ(textOf(p, "half")->x, textOf(p, "second pass")->x);
    } else {
      // The lookup gives "both" an x of 7, but the layout gives it none. It takes over the 40 of
      // "first", so the lookup's value has no effect here.
      EXPECT_DOUBLE_EQ(textOf(p, "both passes")->x, textOf(p, "first pass")->x);
    }
    p->close();
    step();
  }
}

TEST_F(Popup_JournalTest, PicturesArePooledBySourceAndAnUnknownOneIsARedMarker) {
  for (const auto& id : {"first", "both", "box", "lost"})
    hub->journalProgress_normal->unlockContent(std::string("journal:plus:") + id);
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->openPage("journal:plus");
  auto members = p->group_imgs->get_members();
  ASSERT_EQ(members->size(), 2u);
  auto box = (*members)[0];
  // The name joins the source and the size. It is what lets the same picture be found again when
  // the page comes back.
  EXPECT_EQ(cast<kite::addons::ui::KtUISprite>(box)->name.value_or(""), "placeholder_30x20");
  EXPECT_EQ(box->get_width(), 30);
  // The source of this picture does not exist. The popup puts a red square of 25 by 25 in its
  // place instead of leaving a gap, and it takes a place in the pool like a real picture.
  auto lost = cast<kite::addons::ui::KtUISprite>((*members)[1]);
  EXPECT_EQ(lost->get_width(), 25);
  EXPECT_EQ(lost->get_height(), 25);
  EXPECT_EQ(lost->get_pixels()->getPixel32(3, 3), 0xFFFF0000u);
  p->openPage("journal:deeds");
  // Leaving the page only hides the picture; it stays a member of the group.
  EXPECT_FALSE(box->visible);
  p->openPage("journal:plus");
  EXPECT_EQ(members->size(), 2u);
  // The very same object is shown again, and the group has not grown.
  EXPECT_EQ((*members)[0], box);
  EXPECT_TRUE(box->visible);
  // A text of width 0 takes the page's width.
  EXPECT_EQ(p->fetchText()->get_fieldWidth(), Popup_Journal::PAGE_WIDTH);
}

TEST_F(Popup_JournalTest, APadCancelClosesOnceAndTheKeyboardCursorPressesMore) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->openPage("journal:deeds");
  ASSERT_TRUE(p->cursor);
  // The arrow keys' set, as the keyboard player's cursor has it: Enter presses.
  p->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_ARROWS);
  auto more = std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(p->_ui->getAsset("btn_more"));
  // The test hands the button to the cursor itself, so that jumpTo can reach it.
  p->cursor->addWidget(more);
  ASSERT_TRUE(p->cursor->jumpTo(more));
  tap(kite::input::keyboard::KtKey::ENTER);
  step();
  step();
  EXPECT_EQ(p->sub_page, 1);
  // The popup may not have its actions yet, so the test sets them up when the cancel action is
  // missing.
  if (!p->aCancel) p->setupActions();
  ASSERT_TRUE(p->aCancel);
  // Called directly with the cancel action, as if a pad had sent it. The steps that follow give a
  // second close the time to show up in the count.
  p->onActionDigital(*p->aCancel);
  step();
  step();
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
}

}  // namespace
}  // namespace com::corvanta::vexil
