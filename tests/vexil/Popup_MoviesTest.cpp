// The replay list over a screen: which watched scenes each act's tab lists and when it is
// built, the scene numbers and titles, paging, a scene's replay and closing.
#include "vexil/ui/Popup_Movies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/events/MouseEvent.h"
#include "kite/addons/ui/SceneLibrary.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Cutscene.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUIList;
using kite::addons::ui::KtUITabMenu;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A plain screen that counts the list's "close_movies".
class MoviesScreen : public VEXILState {
 public:
  // Counts since construction; a test that opens the popup more than once has to reset it or allow
  // for the earlier closes.
  int closes = 0;
  // Counting comes before the call to the base class, which still gets the event unchanged, so the
  // screen behaves as it would without the counter.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "close_movies") ++closes;
    VEXILState::getEvent(name, sender, data, params);
  }
};

// Each entry stands for one case. "Ford" is watched as "ford", so names must match whatever their
// case. "ford_b" repeats scene 1 and gets no number of its own. "P_2" is a prefixed number,
// "unseen" is never watched, "camp" has a title with no text, "road" belongs to the second tab,
// and "loose" has no act at all.
const char* const SCRIPTS = R"(<scenes>
  <scene name="Ford" act="1" title="The Ford" scene="1"/>
  <scene name="ford_b" act="1" title="The Ford Again" scene="1"/>
  <scene name="prologue" act="1" title="Before" scene="P_2"/>
  <scene name="unseen" act="1" title="Never" scene="2"/>
  <scene name="camp" act="1" title="No_Such_Title" scene="3"/>
  <scene name="road" act="2" title="The Road" scene="4"/>
  <scene name="loose" title="No Act" scene="9"/>
</scenes>)";

class Popup_MoviesTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The UI layer's stock images (the tabs' faces), which the program serves built in.
    kite::testing::SceneLibrary::addStockImages(*library);
    // The hub and the fixture share this one object, so whatever watch() records later is what the
    // popup finds when it gathers scenes.
    progress = make<GameProgress>();
    hub->gameProgress_normal = progress;
    hub->PLAY_PLUS = false;
    addText("assets/xml/scenes/scripts.xml", SCRIPTS);
    screen = make<MoviesScreen>();
    // The switch is only requested here; the frame after it lets the screen become the current
    // state before a test opens a popup on it.
    kite::KtG::switchState(screen);
    frame(17);
  }
  void TearDown() override {
    // The fixture's own references go before the base class tears the game down, so they don't
    // keep the popup and screen alive past it.
    popup = nullptr;
    screen = nullptr;
    BattleScreenFixture::TearDown();
  }
  // Call this before openMovies(): the first act's rows are built on opening, so a scene recorded
  // later would be missing from them.
  void watch(std::initializer_list<const char*> names) {
    for (const char* n : names) progress->watchedCutscene(n);
  }
  // The popup is picked up from the screen after a frame, not kept from make(), which also proves
  // that it really opened. The check is an EXPECT because gtest's ASSERT macros can't be used in a
  // function that returns a value.
  Ref<Popup_Movies> openMovies() {
    screen->openSubState(make<Popup_Movies>());
    frame(17);
    popup = cast<Popup_Movies>(screen->subState);
    EXPECT_TRUE(popup);
    return popup;
  }
  Ref<KtUITabMenu> tabs() { return cast<KtUITabMenu>(popup->_ui->getAsset("tab_menu")); }
  // The list's rows as "number|title", in order.
  std::vector<std::string> rows(int32_t tab) {
    std::vector<std::string> out;
    // A lookup with find() leaves the map as it was. Using [] would add an empty entry for an
    // unbuilt tab and upset the tests that check which lists exist.
    auto it = popup->lists.find(tab);
    if (it == popup->lists.end()) return out;
    for (const auto& m : *it->second->get_members()) {
      auto row = cast<KtUIGroup>(m);
      if (!row) continue;
      std::string number, title;
      // The button gives the title and the plain text gives the number, whichever comes first. A
      // row whose number is blank reads "|the ford again".
      for (const auto& part : *row->get_members()) {
        if (auto b = cast<KtUIButton>(part))
          title = b->label ? b->label->text : "";
        else if (auto t = cast<KtUIText>(part))
          number = t->text;
      }
      out.push_back(number + "|" + title);
    }
    return out;
  }
  // The tab's content group's rows counted directly, lists and all.
  size_t contentMembers(int32_t tab) {
    // Tabs are picked by index, counted from 0, so act 1 is tab 0. A built act counts as 1 here
    // however many rows its list holds, and a missing group counts as 0.
    auto group = tabs()->getTabGroup(std::nullopt, tab);
    return group ? group->get_members()->size() : 0;
  }
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { frame(17); });
  }
  // Aims at the middle: an object at x 100 that is 50 wide is clicked at 125.
  void clickOn(kite::KtObject& o) { clickAt(o.x + o.get_width() / 2, o.y + o.get_height() / 2); }
  Ref<GameProgress> progress;
  Ref<MoviesScreen> screen;
  Ref<Popup_Movies> popup;
};

TEST_F(Popup_MoviesTest, NoWatchedSceneOpensWithEveryTabEmpty) {
  openMovies();
  EXPECT_TRUE(popup->lists.empty());
  for (int32_t tab = 0; tab < 3; ++tab) {
    EXPECT_FALSE(popup->_btns_that_exist[tab]);
    EXPECT_EQ(contentMembers(tab), 0u) << tab;
  }
  auto black = popup->_ui->getAsset("black");
  EXPECT_EQ(black->get_width(), 800);
  EXPECT_EQ(black->get_height(), 600);
  EXPECT_TRUE(popup->_text_title);
  EXPECT_FALSE(popup->_btn_example->visible);
  EXPECT_FALSE(popup->_btn_example->active);
}

TEST_F(Popup_MoviesTest, TheFirstActsWatchedScenesWithTheirNumbersAndTitles) {
  // "unseen" is the one first-act scene left out here, while "loose" is watched but has no act to
  // be listed under.
  watch({"ford", "ford_b", "prologue", "camp", "road", "loose"});
  openMovies();
  EXPECT_EQ(rows(0), (std::vector<std::string>{"Scene 1:|the ford", "|the ford again",
                                               "Part 2:|before", "Scene 3:|no_such_title"}))
      << "unwatched and act-less scenes are left out; titles without a text read lower-cased";
  EXPECT_FALSE(popup->lists.count(1)) << "act 2 waits for its tab";
  EXPECT_TRUE(popup->_btns_that_exist[0]);
}

TEST_F(Popup_MoviesTest, NumberTextsShowARepeatedNumberOnceAndAPrefixAsItsLabel) {
  struct Case {
    std::vector<std::string> scenes;
    std::vector<std::string> texts;
  };
  // A number is blanked only when it equals the one just before it, so "1", "2", "1" shows "Scene
  // 1:" twice. The prefix counts in that comparison: "p_2" followed by "2" gives "Part 2:" and
  // then "Scene 2:". Anything after the second piece is dropped, as in "p_2_x".
  for (const Case& c :
       {Case{{"3"}, {"Scene 3:"}}, Case{{"1", "1", "2"}, {"Scene 1:", "", "Scene 2:"}},
        Case{{"p_2", "p_2", "2"}, {"Part 2:", "", "Scene 2:"}},
        Case{{"p_2_x"}, {"Part 2:"}}, Case{{"1", "2", "1"}, {"Scene 1:", "Scene 2:", "Scene 1:"}}}) {
    std::vector<Popup_Movies::Scene> scenes;
    for (const auto& s : c.scenes) scenes.push_back({"id", "title", s});
    EXPECT_EQ(Popup_Movies::numberTexts(scenes), c.texts) << c.scenes.front();
  }
}

TEST_F(Popup_MoviesTest, ASecondActsTabIsBuiltOnceWhenFirstShown) {
  watch({"ford", "road"});
  openMovies();
  ASSERT_TRUE(tabs());
  // The event carries neither data nor parameters, so the popup has to learn the act from the
  // menu's selected tab, which must therefore be set first.
  tabs()->set_selected_tab(1);
  popup->getEvent("tab_menu_click", tabs(), Dynamic(), nullptr);
  EXPECT_EQ(rows(1), (std::vector<std::string>{"Scene 4:|the road"}));
  const size_t built = contentMembers(1);
  EXPECT_EQ(built, 1u) << "one list";
  popup->getEvent("tab_menu_click", tabs(), Dynamic(), nullptr);
  EXPECT_EQ(contentMembers(1), built) << "not built twice";
  EXPECT_EQ(rows(0), (std::vector<std::string>{"Scene 1:|the ford"})) << "act 1 keeps its own";
  // An act without watched scenes is gathered at every click and stays empty.
  tabs()->set_selected_tab(2);
  popup->getEvent("tab_menu_click", tabs(), Dynamic(), nullptr);
  popup->getEvent("tab_menu_click", tabs(), Dynamic(), nullptr);
  EXPECT_FALSE(popup->_btns_that_exist[2]);
  EXPECT_EQ(contentMembers(2), 0u);
}

// Each act's rows are built after the layout's widgets were given to the keys' hand, the
// second act's on its tab's first click: every scene is one the keys and the pad reach (Down
// from the first tab went straight to Close).
TEST_F(Popup_MoviesTest, EveryActsScenesAreReachedByTheKeysHand) {
  watch({"ford", "prologue", "road"});
  openMovies();
  ASSERT_TRUE(tabs() && popup->cursor);
  tabs()->set_selected_tab(1);
  popup->getEvent("tab_menu_click", tabs(), Dynamic(), nullptr);
  for (int32_t tab : {0, 1}) {
    auto list = popup->lists[tab];
    ASSERT_TRUE(list) << "act " << tab + 1;
    // Counting the buttons keeps the loop from passing on a list that has none: "ford" and
    // "prologue" make two in the first act, "road" one in the second.
    int32_t scenes = 0;
    for (const auto& row : *list->get_members())
      for (const auto& part : *cast<KtUIGroup>(row)->get_members())
        if (auto b = cast<KtUIButton>(part)) {
          ++scenes;
          EXPECT_TRUE(popup->cursor->jumpTo(b)) << "act " << tab + 1 << ": " << b->get_label();
        }
    EXPECT_EQ(scenes, tab == 0 ? 2 : 1);
  }
}

TEST_F(Popup_MoviesTest, AWatchedActWithoutATabIsLeftOutWithOneTraceLine) {
  // Replaces the fixture's script before the popup opens. Act 4 maps to tab 3, one past the last
  // tab, 2.
  addText("assets/xml/scenes/scripts.xml",
          "<scenes><scene name='late' act='4' title='Late' scene='9'/>"
          "<scene name='ford' act='1' title='Ford' scene='1'/></scenes>");
  watch({"late", "ford"});
  openMovies();
  // Lines traced while opening are dropped, so the count below covers makeButtons(3) alone. It is
  // called directly because there is no such tab to click.
  traces.clear();
  popup->makeButtons(3);
  EXPECT_EQ(rows(0), (std::vector<std::string>{"Scene 1:|ford"}));
  EXPECT_FALSE(popup->lists.count(3));
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("no tab 3"), std::string::npos) << traces[0];
  popup->makeButtons(3);
  EXPECT_EQ(traces.size(), 1u) << "gathered once, like any tab";
}

TEST_F(Popup_MoviesTest, MoreRowsThanFitGiveTheScrollButtonsAndTheCountOfHiddenRows) {
  std::string many = "<scenes>";
  for (int i = 1; i <= 30; ++i) {
    many += "<scene name='s" + std::to_string(i) + "' act='1' title='t" + std::to_string(i) +
            "' scene='" + std::to_string(i) + "'/>";
    progress->watchedCutscene("s" + std::to_string(i));
  }
  addText("assets/xml/scenes/scripts.xml", many + "</scenes>");
  openMovies();
  auto list = popup->lists[0];
  ASSERT_TRUE(list);
  auto region = popup->_ui->getAsset("reg_menu");
  const double rowHeight = cast<KtUIGroup>((*list->get_members())[0])->get_height();
  ASSERT_GT(rowHeight, 0);
  // Only whole rows count. With a region 400 high and rows of 30, 13 would fit, the list would be
  // 390 high and the button would read "17 more".
  const int32_t fit = static_cast<int32_t>(region->get_height() / rowHeight);
  ASSERT_LT(fit, 30);
  EXPECT_EQ(list->get_height(), fit * rowHeight);
  EXPECT_EQ(list->amountNext, 30 - fit);
  auto next = cast<KtUIButton>(list->nextButton);
  ASSERT_TRUE(next && next->label);
  EXPECT_EQ(next->label->text, std::to_string(30 - fit) + " more");
  EXPECT_FALSE(popup->_ui->getAsset("btn_txt")->visible);
}

TEST_F(Popup_MoviesTest, ASceneClickReplaysItAndCloseTellsTheScreen) {
  watch({"ford"});
  openMovies();
  // The replayed scene under the id it was watched by, so the cutscene screen finds it.
  addText("assets/xml/scenes/scripts.xml",
          "<scenes><scene name='ford' music='none'><line/></scene></scenes>");
  auto list = popup->lists[0];
  ASSERT_TRUE(list);
  Ref<KtUIButton> scene;
  for (const auto& part : *cast<KtUIGroup>((*list->get_members())[0])->get_members())
    if (auto b = cast<KtUIButton>(part)) scene = b;
  ASSERT_TRUE(scene);
  kite::KtG::mouse->set_visible(true);
  clickOn(*scene);
  // The click's frames may or may not have carried out the switch yet, so a pending state is
  // looked at first and the current one otherwise.
  auto replay = cast<State_Cutscene>(game->_requestedState ? game->_requestedState
                                                           : kite::KtG::get_state());
  ASSERT_TRUE(replay) << "a mouse click on the scene";
  EXPECT_EQ(replay->sceneId, std::optional<std::string>("ford"));
  EXPECT_EQ(replay->specialCode, "") << "a plain replay";
  EXPECT_EQ(screen->closes, 0) << "leaving through a scene sends no close";
}

TEST_F(Popup_MoviesTest, CloseAndThePadsCancelTellTheWorldMapOnce) {
  for (const char* how : {"close", "cancel"}) {
    openMovies();
    // Reset on each pass, so that "close" and "cancel" must each send exactly one event.
    screen->closes = 0;
    popup->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic(how)}));
    frame(17);
    EXPECT_EQ(screen->closes, 1) << how;
    EXPECT_FALSE(screen->subState) << how;
  }
  // The count still stands at 1 from the "cancel" pass, so finding 1 below means neither of these
  // clicks added a close. The second has no parameters at all, which the popup must accept.
  openMovies();
  popup->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({Dynamic("other")}));
  popup->getEvent("click_button", nullptr, Dynamic(), nullptr);
  frame(17);
  EXPECT_EQ(screen->closes, 1) << "other clicks do not close";
  EXPECT_TRUE(screen->subState);
}

TEST_F(Popup_MoviesTest, AMouseClickOnATabBuildsItsAct) {
  watch({"road"});
  openMovies();
  auto tab = cast<kite::KtObject>(tabs()->getTab(std::nullopt, 1));
  ASSERT_TRUE(tab);
  // Unlike the tests that hand the popup its event, this goes through the mouse, so the menu
  // itself must change the selected tab and report it.
  clickOn(*tab);
  EXPECT_EQ(tabs()->get_selected_tab(), 1);
  EXPECT_EQ(rows(1), (std::vector<std::string>{"Scene 4:|the road"}));
}

TEST_F(Popup_MoviesTest, Picture) {
  // The first act over a plain screen: a scene in two parts, a prologue and a later scene.
  watch({"ford", "ford_b", "prologue", "camp"});
  // The UI layer's button face, which the program's own library serves built in.
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/kite/kite-ui/img/button.png",
                   std::ios::binary);
  // Registered before the popup opens, so its buttons find their face when they are built. The key
  // is the path without the leading "assets/".
  library->entries["kite/kite-ui/img/button.png"] = {
      "IMAGE", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), ""};
  openMovies();
  kite::KtG::mouse->set_visible(false);
  for (int i = 0; i < 30; ++i) frame(17);
  // An opaque black ground, so whatever the game leaves unpainted compares as black.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/ui_popup_movies.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
