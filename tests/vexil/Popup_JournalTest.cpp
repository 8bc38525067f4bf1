// The journal popup over a screen: tabs and their counts, page ids, sub-pages and the "more"
// button, links, the visited record and closing once.
#include "vexil/ui/Popup_Journal.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "BuildPaths.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/ScreenFixture.h"
#include "vexil/data/JournalData.h"
#include "vexil/progress/JournalProgress.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class ClosingScreen : public VEXILState {
 public:
  int closes = 0;
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "close_journal") ++closes;
    VEXILState::getEvent(name, sender, data, params);
  }
};

std::string readSource(const std::string& path) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  <entry category="journal" page="">
    <page><text>blank page</text></page>
  </entry>
</journal>)";

class Popup_JournalTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    addText("assets/xml/ui/popup_journal.xml", readSource("assets/xml/ui/popup_journal.xml"));
    hub->journalData = make<JournalData>();
    hub->journalData->setupJournal(
        vellum::xml::XmlElement::parse(std::string_view(JOURNAL), "journal.xml").firstElement());
    hub->journalProgress_normal = make<JournalProgress>();
    hub->journalProgress_normal->init();
    hub->journalProgress_normal->unlockContent("journal:deeds:open");
    screen = make<ClosingScreen>();
    open(screen);
  }
  Ref<Popup_Journal> openJournal() {
    screen->openSubState(make<Popup_Journal>());
    step();
    return cast<Popup_Journal>(screen->subState);
  }
  static bool shown(const Ref<Popup_Journal>& p, const std::string& name) {
    auto w = p->_ui->getAsset(name);
    return w && w->visible;
  }
  static std::vector<std::string> texts(const Ref<Popup_Journal>& p) {
    std::vector<std::string> out;
    for (const auto& m : *p->group_text->get_members())
      if (auto t = cast<kite::addons::ui::KtUIText>(m); t && t->alive) out.push_back(t->text);
    return out;
  }
  Ref<ClosingScreen> screen;
};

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
    EXPECT_NE(std::find(visited.begin(), visited.end(), c.id), visited.end());
  }
  p->openPage("journal");
  EXPECT_EQ(texts(p), std::vector<std::string>{"blank page"});
  p->openPage("nowhere:page");
  EXPECT_TRUE(texts(p).empty());
}

TEST_F(Popup_JournalTest, SubPagesTurnAndMoreHidesBeforeOnlyLockedContent) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->openPage("journal:deeds");
  EXPECT_EQ(texts(p), std::vector<std::string>{"zero"});
  EXPECT_FALSE(shown(p, "btn_back"));
  EXPECT_TRUE(shown(p, "btn_more"));
  p->onClickBack();
  EXPECT_EQ(p->sub_page, 0);
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("more"))}));
  EXPECT_EQ(p->sub_page, 1);
  EXPECT_EQ(texts(p), std::vector<std::string>{"one"});
  EXPECT_TRUE(shown(p, "btn_back"));
  EXPECT_FALSE(shown(p, "btn_more"));  // sub-page 2 holds only a locked text
  p->onClickMore();
  EXPECT_TRUE(texts(p).empty());
}

TEST_F(Popup_JournalTest, TabsShowWhenUnlockedAndOpenTheirOwnCategory) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  EXPECT_TRUE(shown(p, "btn_index_0"));
  EXPECT_FALSE(shown(p, "btn_index_1"));  // "beasts" is locked
  EXPECT_EQ(p->indexBtns.size(), 1u);
  p->openPage("journal:deeds");
  EXPECT_FALSE(cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->toggled);
  auto tab = cast<KtUIButton>(p->_ui->getAsset("btn_index_0"));
  p->getEvent("click_button", tab, Dynamic(), Dynamic::array({Dynamic(std::string("index"))}));
  EXPECT_EQ(p->curr_page, "index");
  EXPECT_TRUE(tab->toggled);
}

TEST_F(Popup_JournalTest, CountsOnTabsFollowNewEntries) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  auto label = cast<KtUIButton>(p->_ui->getAsset("btn_index_0"))->label;
  ASSERT_TRUE(label);
  // The title is read as a locale key, lower-cased; "journal:deeds:open" is not yet visited.
  EXPECT_EQ(label->text, "journal\n(1)");
  hub->journalProgress_normal->unlockContent("journal:deeds:more");
  p->updateText();
  EXPECT_EQ(label->text, "journal\n(2)");
  hub->journalProgress_normal->content_unlocked->clear();
  p->updateText();
  EXPECT_EQ(label->text, "journal");
}

TEST_F(Popup_JournalTest, ALinkOpensItsPageAndCloseTellsTheScreenOnce) {
  auto p = openJournal();
  ASSERT_TRUE(p);
  p->getEvent("click_button", nullptr, Dynamic(),
              Dynamic::array({Dynamic(std::string("link")), Dynamic(std::string("journal:deeds:1"))}));
  EXPECT_EQ(p->curr_page, "deeds");
  EXPECT_EQ(p->sub_page, 1);
  p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(std::string("close"))}));
  step();
  EXPECT_EQ(screen->closes, 1);
  EXPECT_FALSE(screen->subState);
}

}  // namespace
}  // namespace com::corvanta::vexil
