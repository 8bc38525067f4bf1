// The town screen's record of the town on screen and the town record's lists.
#include "vexil/screens/State_Town.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/KtUIInputText.h"
#include "kite/input/actions/KtActionDigital.h"
#include "vellum/core/Reflect.h"
#include "vexil/GemFixture.h"
#include "vexil/HandTestUtil.h"
#include "vexil/tutorials/TownEntry.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Recruit.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// Covers the record with no screen or hub around it: its empty start, however it is made, and the
// filing of pairs, where the order of adding is the order of reading.
TEST(TownEntry, StartsWithEmptyTextsAndNoListsAndFilesPairsUnderTheirClassInOrder) {
  auto direct = make<TownEntry>();
  // Made by class name with two arguments, and held to the same empty start as the direct one, so
  // the arguments must leave no trace in the fields checked.
  auto named = vellum::core::cast<TownEntry>(vellum::core::Reflect::createInstance(
      "com.corvanta.vexil.TownEntry", {vellum::core::Dynamic("ignored"), vellum::core::Dynamic(3)}));
  ASSERT_TRUE(named);
  for (const auto& town : {direct, named}) {
    // The lists start as null pointers rather than empty lists, so a reader has to test the
    // pointer before walking one.
    EXPECT_FALSE(town->list_items || town->list_upgrades || town->list_classes ||
                 town->list_dont_shows || town->list_cutscenes || town->list_tuts);
    EXPECT_EQ(town->background, "");
    EXPECT_EQ(town->secretData, "");
    EXPECT_FALSE(town->raw_xml);
  }
  auto town = direct;
  EXPECT_FALSE(town->itemsOf("weapon"));
  // list_items is still null here, so addTo has to make the list before it files the pair. The
  // second call finds the class "weapon" already there and adds to the same group, which is why
  // itemsOf gives back two pairs and not one.
  TownEntry::addTo(town->list_items, "weapon", "sword", "1,2");
  TownEntry::addTo(town->list_items, "weapon", "axe", "3");
  auto weapons = town->itemsOf("weapon");
  ASSERT_TRUE(weapons);
  ASSERT_EQ(weapons->size(), 2u);
  EXPECT_EQ((*weapons)[0]->a, "sword");
  EXPECT_EQ((*weapons)[1]->b, "3");
  // Upgrades are looked up in a list of their own: weapons filed as items must not turn up there.
  EXPECT_FALSE(town->upgradesOf("weapon"));
}

// Small fixture for what State_Town does with TownEntry::current. Tests put towns in the hub first
// and open the screen by id afterwards, since the id is looked up among the hub's towns.
class State_TownTest : public testing::GemFixture {
 protected:
  void TearDown() override {
    // current is static and outlives the test, so it is cleared before the base fixture goes;
    // otherwise the next test would start with this one's town on record.
    TownEntry::current = nullptr;
    GemFixture::TearDown();
  }
  // Adds a bare town to the hub, making the hub's list on first use, and returns the very record
  // filed, so that a test can compare it by identity with TownEntry::current.
  Ref<TownEntry> town(const std::string& id) {
    auto t = make<TownEntry>();
    t->id = id;
    if (!hub->list_towns) hub->list_towns = std::make_shared<std::vector<Ref<vellum::core::Object>>>();
    hub->list_towns->push_back(t);
    return t;
  }
  Ref<State_Town> open(const std::string& id) {
    auto s = make<State_Town>(id);
    kite::KtG::switchState(s);
    // The first step runs the screen's opening frame and the second a frame after it; the record
    // is checked only once both have passed.
    pointer.step();
    pointer.step();
    return s;
  }
};

TEST_F(State_TownTest, KeepsTheRecordOfTheTownShownUntilAnotherTownIsShown) {
  town("mill");
  // The town to be opened is filed second, so a lookup that merely took the first record would
  // fail the check on current.
  auto inn = town("inn");
  open("inn");
  EXPECT_EQ(TownEntry::current, inn);
  // A town the hub does not know leaves the last record in place.
  open("nowhere");
  EXPECT_EQ(TownEntry::current, inn);
}

}  // namespace
}  // namespace com::corvanta::vexil

// ---- the screen: buttons, picture, talk, re-entries, events, exits and the secret panel

#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIInputText.h"
#include "kite/input/keyboard/KtKey.h"
#include "vexil/ShopFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/data/HotKeys.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/screens/UI_TownSecret.h"
#include "vexil/ui/MapMarker.h"
#include "vexil/ui/UI_Merchandise.h"
#include "vexil/ui/UI_Recruit.h"
#include "vexil/util/SecretCode.h"
#include "vexil/util/SoundManager.h"

#include <algorithm>
#include <map>

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;

// The shop fixture's town "mill" (weapons: swords and daggers) and a progress record.
// Notes the plain effects too.
class NotingAllSounds : public testing::NotingSounds {
 public:
  // Writes into the list inherited from the base, so plain effects stand there in the order they
  // were played. The flag has no part in the note.
  void playSFX(const std::string& id, bool) override { played.push_back(id); }
};

// Fixture for the whole screen, driven by clicks, keys and frames. Much of what it touches is
// static (the sounds, the last screen, the return flag), so setup and teardown must put these back
// or one test's exit would change the next one's opening.
class TownScreenTest : public testing::ShopFixture {
 protected:
  void SetUp() override {
    // The base goes first: the lines below already write to the hub and its party data.
    ShopFixture::SetUp();
    sounds = vellum::core::make<NotingAllSounds>();
    SoundManager::GAME = sounds;
    Main::FAKE_CUTSCENES = true;
    progress = vellum::core::make<GameProgress>();
    hub->gameProgress_normal = progress;
    // Enough gold that price does not limit the fixture's cheap wares; a test about price sets its
    // own amount.
    hub->party_data->gold = 1000;
    // An opening screen acts on this flag by setting Main::last_screen to the world map, so a
    // value left over from another test would change the first visit.
    State_Town::returnToOverWorld = false;
  }
  void TearDown() override {
    State_Town::returnToOverWorld = false;
    Main::FAKE_CUTSCENES = false;
    Main::last_screen.clear();
    ShopFixture::TearDown();
  }
  // Opens a new screen for "mill" and keeps it in the fixture's screen member, replacing the one
  // before. The two texts are the re-entry: a button such as "item_0" or "hire", then the item
  // type or class to show. Two frames do not finish the hidden panels, so tests that count frames
  // make the screen themselves.
  Ref<State_Town> visit(const std::string& a = "", const std::string& b = "") {
    screen = vellum::core::make<State_Town>("mill", a, b);
    kite::KtG::switchState(screen);
    pointer.step();
    pointer.step();
    return screen;
  }
  // Names of the visible buttons, in the fixed order listed here and not by position on screen.
  // Whether the row has closed up has to be checked through x as well.
  std::vector<std::string> shownRow() {
    std::vector<std::string> out;
    for (const auto& b : {screen->btn_item_0, screen->btn_item_1, screen->btn_item_2,
                          screen->btn_recruit, screen->btn_talk})
      if (b && b->visible) out.push_back(*b->get_name());
    return out;
  }
  // Replaces the town's secret instead of adding to it, and has to come before the visit that
  // should show it. With no codes at all the town still counts as a secret one, which the button
  // tests use.
  void addSecret(const std::string& codes) {
    town->secretData = "<secret ui=\"ui/secret_ford_market\">" + codes + "</secret>";
  }
  // The same object as the hub's normal progress, so scenes unlocked here are seen by the next
  // visit, and codes the screen records can be read back here.
  Ref<GameProgress> progress;
};

// The limit is the midpoint of 4/3 and 16/9, which is 14/9 or about 1.5556. A tie is not wide:
// 1400 by 900 falls exactly on it, while 1401 by 900, about 1.5567, is over it by one pixel of
// width.
TEST(State_TownWide, IsWideOnlyNearerSixteenByNineThanFourByThree) {
  EXPECT_TRUE(State_Town::isWide(1280, 720));
  EXPECT_FALSE(State_Town::isWide(800, 600));
  EXPECT_FALSE(State_Town::isWide(1400, 900));  // 14/9: halfway
  EXPECT_TRUE(State_Town::isWide(1401, 900));
}

TEST_F(TownScreenTest, ShowsOneShopButtonPerCategoryUpToThreeWeaponFirstOthersUnnamed) {
  struct Case {
    std::vector<std::string> classes;
    std::vector<std::string> labels;
  };
  // The cases file their categories out of the order the buttons show: accessory before armor
  // still gives "Armor" first, and weapon, filed last of four, takes the first button. The fourth
  // category gets no button.
  const Case cases[] = {
      {{}, {}},
      {{"weapon"}, {"Weapons"}},
      {{"accessory", "armor"}, {"Armor", "???"}},
      {{"nonequip", "accessory", "armor", "weapon"}, {"Weapons", "Armor", "???"}},
  };
  // One item type for each class the cases name. A class added to the cases but not here makes
  // at() throw.
  const std::map<std::string, std::string> typeOf = {
      {"weapon", "sword"}, {"armor", "helm"}, {"accessory", "ring"}, {"nonequip", "herb"}};
  for (const auto& c : cases) {
    // Emptied for each case, since the town outlives the loop and the categories would otherwise
    // pile up from one case to the next.
    town->list_items->clear();
    for (const auto& cls : c.classes) TownEntry::addTo(town->list_items, cls, typeOf.at(cls), "1");
    visit();
    std::vector<std::string> labels;
    for (const auto& b : {screen->btn_item_0, screen->btn_item_1, screen->btn_item_2})
      if (b->visible) labels.push_back(b->label->text);
    EXPECT_EQ(labels, c.labels) << c.classes.size() << " categories";
    ASSERT_GE(screen->itemCategories.size(), c.classes.size() > 0 ? 1u : 0u);
    if (c.classes.size() == 4) {
      EXPECT_EQ(screen->itemCategories[0], "weapon");
      EXPECT_EQ(screen->itemCategories[1], "armor");
    }
  }
}

TEST_F(TownScreenTest, AButtonOfNothingAffordableHidesOnlyInASecretTownAndTheRowClosesUp) {
  town->list_classes->push_back("berserker");
  TownEntry::addTo(town->list_items, "armor", "helm", "9");  // no such level: nothing to buy
  visit();
  // In an ordinary town the armor button stays although its only ware cannot be bought.
  EXPECT_EQ(shownRow(), (std::vector<std::string>{"btn_item_0", "btn_item_1", "btn_recruit"}));
  // A secret without codes is enough to switch the hiding on; the wares are the same in both
  // visits.
  addSecret("");
  visit();
  EXPECT_EQ(shownRow(), (std::vector<std::string>{"btn_item_0", "btn_recruit"}));
  // Recruit takes the second slot, which the hidden armor button gave up, so no gap is left in the
  // row.
  EXPECT_EQ(screen->btn_recruit->x, screen->buttonSlots[1]);
  EXPECT_EQ(screen->btn_leave->x, 672);
}

TEST_F(TownScreenTest, LevelsMatchAsWrittenPiecesAndPricesAreTheShops) {
  // Only a secret town hides a button with nothing to buy, so this turns the button's visibility
  // into the test of whether a sword is buyable.
  addSecret("");
  struct Case {
    const char* levels;
    int32_t gold;
    bool buyable;
  };
  // Swords cost their level (the fixture's items); sword 4 is bartered for herbs.
  const Case cases[] = {{"1,2", 1000, true}, {" 2", 1000, false}, {"2", 0, false},
                        {"4", 1000, false}};
  for (const auto& c : cases) {
    town->list_items->clear();
    TownEntry::addTo(town->list_items, "weapon", "sword", c.levels);
    hub->party_data->gold = c.gold;
    visit();
    EXPECT_EQ(screen->btn_item_0->visible, c.buyable) << c.levels << " gold " << c.gold;
  }
}

TEST_F(TownScreenTest, TheTalkButtonAndMarkerFollowTheFirstScene) {
  town->list_cutscenes->push_back("first");
  town->list_cutscenes->push_back("second");
  // Unlocking only the second scene must not bring up the talk button: the first in the town's
  // list decides, and it is still locked.
  progress->unlockTownCutscene("mill", "second");
  visit();
  EXPECT_FALSE(screen->btn_talk->visible);
  EXPECT_FALSE(screen->cutscene);
  progress->unlockTownCutscene("mill", "first");
  visit();
  ASSERT_TRUE(screen->btn_talk->visible);
  EXPECT_EQ(screen->cutscene.value_or(""), "first");
  ASSERT_TRUE(screen->marker);
  // Closed up into the second slot (one shop button before it), the marker centred above.
  EXPECT_EQ(screen->btn_talk->x, screen->buttonSlots[1]);
  EXPECT_DOUBLE_EQ(screen->marker->x,
                   screen->btn_talk->x + (screen->btn_talk->width - screen->marker->width) * 0.5);
  // y grows downward, so a smaller y puts the marker above the button.
  EXPECT_LT(screen->marker->y, screen->btn_talk->y);
  click("item_0");
  EXPECT_FALSE(screen->marker->visible) << "the shop hides the row and its marker";
  click("close_shop");
  EXPECT_TRUE(screen->marker->visible);
  // A watched scene can still be talked through, so the button stays; only the marker for
  // something new is no longer made.
  progress->watchedCutscene("first");
  visit();
  EXPECT_TRUE(screen->btn_talk->visible);
  EXPECT_FALSE(screen->marker);
}

TEST_F(TownScreenTest, ReEntriesReopenTheShopTabOrTheRecruitClass) {
  TownEntry::addTo(town->list_items, "armor", "helm", "1");
  town->list_classes->push_back("berserker");
  // A button name as the first text opens that button's panel at once, and the second text picks
  // what it shows, so no click is needed to come back to the shop.
  visit("item_0", "dagger");
  EXPECT_EQ(screen->_ui->get_currMode(), "shop");
  visit("hire", "berserker");
  EXPECT_EQ(screen->_ui->get_currMode(), "recruit");
  // The flag is still up after a re-entry into a panel. The next visit, which opens none, spends
  // it.
  EXPECT_TRUE(State_Town::returnToOverWorld);
  // A first text that matches no button is not an error: the screen opens in its default mode.
  visit("elsewhere", "x");
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  // The set flag became a return to the world map.
  EXPECT_EQ(Main::last_screen, Main::SCREEN_OVERWORLD);
  EXPECT_FALSE(State_Town::returnToOverWorld);
  EXPECT_EQ(Main::last_town.value_or(""), "mill");
}

// A re-entry builds the panel it reopens in its opening frame, at the tab or class it names,
// and leaves the other to the frames after, as a first visit leaves both.
TEST_F(TownScreenTest, AReEntryBuildsOnlyThePanelItReopensInItsOpeningFrame) {
  TownEntry::addTo(town->list_items, "armor", "helm", "1");
  town->list_classes->push_back("berserker");
  struct Case {
    const char* a;
    const char* b;
    const char* mode;
  };
  for (const Case& c : {Case{"item_0", "dagger", "shop"}, Case{"hire", "berserker", "recruit"}}) {
    SCOPED_TRACE(c.a);
    const bool hire = std::string(c.a) == "hire";
    screen = vellum::core::make<State_Town>("mill", c.a, c.b);
    kite::KtG::switchState(screen);
    // One step only, not visit(): a second frame would already start building the other panel and
    // blur which one the opening built.
    pointer.step();
    ASSERT_TRUE(screen->recruit && screen->shop);
    EXPECT_EQ(screen->_ui->get_currMode(), c.mode);
    EXPECT_EQ(screen->recruit->built(), hire);
    EXPECT_EQ(screen->shop->built(), !hire);
    // More frames than the building takes, so both panels are finished whatever part came first.
    for (int k = 0; k < 8; ++k) pointer.step();
    ASSERT_TRUE(screen->recruit->built());
    ASSERT_TRUE(screen->shop->built());
    EXPECT_EQ(screen->_ui->get_currMode(), c.mode) << "the later panel leaves the mode as it was";
    EXPECT_EQ(screen->recruit->visible, hire);
    EXPECT_EQ(screen->shop->visible, !hire);
    // jumpTo has to succeed on both panels although one is hidden, which shows that the panel
    // built late was added to the cursor's list too.
    EXPECT_TRUE(screen->cursor->jumpTo(screen->shop->tabSell));
    EXPECT_TRUE(screen->cursor->jumpTo(screen->recruit->hireBtn));
  }
}

// The opening frame leaves the hidden panels to the frames after it, a part a frame (the
// recruit panel's layout, its first tab, its class for the town with the preview, then the
// shop's rows, then the shop, which takes
// those rows in order); built, they stand as the mode left the layout's widgets (hidden one by
// one) and the cursor lists them.
TEST_F(TownScreenTest, TheHiddenPanelsAreBuiltInTheFramesAfterTheOpeningAsTheLoadLeftThem) {
  town->list_classes->push_back("berserker");
  screen = vellum::core::make<State_Town>("mill");
  kite::KtG::switchState(screen);
  // Every step from here on is one frame and one part of the building, so each check holds only at
  // its own step. Moving work to another frame, or adding a frame, shifts all the checks after it.
  pointer.step();
  ASSERT_TRUE(screen->recruit && screen->shop);
  EXPECT_FALSE(screen->recruit->built());
  EXPECT_FALSE(screen->shop->built());
  // A panel with no group and one with an empty group both pass: the panel object may exist after
  // the opening frame, but none of its widgets.
  EXPECT_FALSE(screen->recruit->group && !screen->recruit->group->members->empty());
  pointer.step();
  EXPECT_FALSE(screen->recruit->built());
  ASSERT_TRUE(screen->recruit->newCharIcon);
  // The layout's icon is there but still blank; its graphic comes with the class, two frames on.
  EXPECT_FALSE(screen->recruit->newCharIcon->graphic);
  EXPECT_FALSE(screen->shop->built());
  pointer.step();
  EXPECT_FALSE(screen->recruit->built());
  EXPECT_EQ(screen->recruit->selectedTab, screen->recruit->tabBtns[0].btn);
  EXPECT_FALSE(screen->recruit->town) << "the class is shown for the town in the next frame";
  pointer.step();
  EXPECT_TRUE(screen->recruit->built());
  EXPECT_TRUE(screen->recruit->newCharIcon->graphic);
  // The shop's rows do not start in the frame that finishes the recruit panel; they wait for one
  // of their own.
  EXPECT_FALSE(screen->shop->rowsBuilt());
  pointer.step();
  EXPECT_FALSE(screen->shop->built());
  // The rows are made ahead and held apart: merchs stays empty until the shop itself is built, and
  // rowsAhead hands them out meanwhile.
  EXPECT_TRUE(screen->shop->merchs.empty());
  const std::vector<Ref<UI_Merchandise>> ahead = screen->shop->rowsAhead();
  EXPECT_EQ(ahead.size(), 5u) << "one a merchandise line of the layout";
  pointer.step();
  ASSERT_TRUE(screen->shop->built());
  // This compares references, so the shop must take over the very rows made a frame earlier, in
  // order, and not make new ones. The list ahead is then empty.
  EXPECT_EQ(screen->shop->merchs, ahead);
  EXPECT_TRUE(screen->shop->rowsAhead().empty());
  for (const Ref<kite::addons::ui::KtUI>& panel :
       {Ref<kite::addons::ui::KtUI>(screen->recruit), Ref<kite::addons::ui::KtUI>(screen->shop)}) {
    EXPECT_FALSE(panel->visible);
    size_t shown = 0;
    // Counts the visible widgets, passing over null members. Hiding the panel alone is not enough:
    // each widget must be hidden too.
    for (const auto& member : *panel->group->members) shown += member && member->visible;
    EXPECT_EQ(shown, 0u) << *panel->get_name();
  }
  ASSERT_EQ(screen->recruit->tabBtns.size(), 1u);
  // The recruit panel knows its town through an interface, so the screen is cast to that type
  // before the two are compared; the shop holds the screen itself.
  EXPECT_EQ(screen->recruit->town, static_cast<kite::addons::ui::IEventGetter*>(screen.get()));
  EXPECT_EQ(screen->shop->town, screen.get());
  ASSERT_TRUE(screen->cursor);
  EXPECT_TRUE(screen->cursor->jumpTo(screen->shop->tabSell));
  EXPECT_TRUE(screen->cursor->jumpTo(screen->recruit->hireBtn));
  // Shown, a panel's widgets all come back, as the mode shows them.
  click("item_0");
  EXPECT_TRUE(screen->shop->visible);
  EXPECT_TRUE(screen->shop->tabSell->visible);
}

// A panel wanted before its frames (a click in the opening frame, or between the recruit
// panel's parts) is built then, at once.
TEST_F(TownScreenTest, APanelWantedInTheOpeningFrameIsBuiltThen) {
  town->list_classes->push_back("berserker");
  // One frame is before any recruit part, two is after the layout and three after the first tab. A
  // fourth would finish the panel, and the click would no longer be what builds it.
  for (int frames : {1, 2, 3}) {
    SCOPED_TRACE(frames);
    screen = vellum::core::make<State_Town>("mill");
    kite::KtG::switchState(screen);
    for (int k = 0; k < frames; ++k) pointer.step();
    ASSERT_FALSE(screen->recruit->built());
    click("recruit");
    ASSERT_TRUE(screen->recruit->built());
    EXPECT_EQ(screen->_ui->get_currMode(), "recruit");
    EXPECT_TRUE(screen->recruit->visible);
    EXPECT_TRUE(screen->recruit->hireBtn->visible);
    EXPECT_EQ(screen->recruit->selectedTab, screen->recruit->tabBtns[0].btn);
    // A cost text shows that the class was set up for the town as well, not just the widgets made.
    EXPECT_FALSE(screen->recruit->txtCost->text.empty());
    ASSERT_TRUE(screen->recruit->newCharIcon);
    EXPECT_TRUE(screen->recruit->newCharIcon->graphic);
    EXPECT_TRUE(screen->cursor->jumpTo(screen->recruit->hireBtn));
  }
  click("close_recruit");
  // Goes on with the last screen of the loop: wanting the recruit panel built that panel alone, so
  // the shop is still to be built when its own button is clicked.
  ASSERT_FALSE(screen->shop->built());
  click("item_0");
  ASSERT_TRUE(screen->shop->built());
  EXPECT_EQ(screen->_ui->get_currMode(), "shop");
  EXPECT_FALSE(screen->shop->listing.empty()) << "set up for the town's weapons";
}

// The hand lists each widget once however the panels come: the recruit panel clicked open in
// the opening frames (built then) or after the frames that build it, opened again and again,
// the shop between, in a town with a secret's stones and in one without. A widget listed twice
// took two Tabs.
TEST_F(TownScreenTest, TheHandListsEachWidgetOnceThroughEveryOpeningOfThePanels) {
  town->list_classes->push_back("berserker");
  // Gives the widgets the cursor lists more than once as text, so a failure prints them; an empty
  // text means none is doubled.
  const auto twice = [&] { return testing::listedTwice(*screen->cursor); };
  for (const bool withSecret : {false, true}) {
    town->secretData.clear();
    if (withSecret) addSecret("");
    // The first click comes before the recruit panel is begun (1), between its parts (3), or when
    // both panels have been built by their frames (8).
    for (int frames : {1, 3, 8}) {
      SCOPED_TRACE(std::string(withSecret ? "with" : "without") + " a secret, after " +
                   std::to_string(frames) + " frames");
      screen = vellum::core::make<State_Town>("mill");
      kite::KtG::switchState(screen);
      for (int k = 0; k < frames; ++k) pointer.step();
      ASSERT_TRUE(screen->cursor);
      EXPECT_EQ(twice(), "") << "the opening";
      // Repeated because a panel that adds its widgets to the cursor at every opening would pass
      // the first round and double them in the second.
      for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        click("recruit");
        pointer.step();
        ASSERT_EQ(screen->_ui->get_currMode(), "recruit");
        EXPECT_EQ(twice(), "") << "the recruit panel open";
        EXPECT_TRUE(screen->cursor->jumpTo(screen->recruit->hireBtn));
        click("close_recruit");
        pointer.step();
        EXPECT_EQ(twice(), "") << "the recruit panel closed";
        click("item_0");
        pointer.step();
        EXPECT_EQ(twice(), "") << "the shop open";
        click("close_shop");
        pointer.step();
      }
      // Lets remaining parts build in their own frames after the clicks, in case those frames list
      // again what a click already listed.
      for (int k = 0; k < 8; ++k) pointer.step();
      EXPECT_EQ(twice(), "") << "every panel built";
    }
  }
}

TEST_F(TownScreenTest, EventsRouteToThePanelsAndTheClickTable) {
  town->list_classes->push_back("berserker");
  visit();
  // Drops whatever the opening played, so that the count at the end covers the clicks alone.
  sounds->played.clear();
  click("item_0");
  EXPECT_EQ(screen->_ui->get_currMode(), "shop");
  click("close_shop");
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  click("item_2");  // no third category: nothing
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  click("recruit");
  EXPECT_EQ(screen->_ui->get_currMode(), "recruit");
  click("close_recruit");
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  // Every change of mode, and nothing else of the screen's, sets a stone down.
  EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), "stone_chunk_1"), 4);
}

TEST_F(TownScreenTest, RecruitingInHeroModeAsksFirst) {
  town->list_classes->push_back("berserker");
  hub->party_data->heroMode = true;
  ASSERT_TRUE(hub->party_data->isHeroMode());
  visit();
  click("recruit");
  pointer.step();
  auto* dialog = dynamic_cast<Popup_Confirmation*>(screen->subState.get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  // The answers are given to the screen as events and not clicked in the dialog, so one test can
  // try both: "cancel" leaves the town as it was, "yes" goes on to the panel the first click asked
  // for.
  screen->getEvent("confirm_hero_break", nullptr, vellum::core::Dynamic("cancel"));
  EXPECT_EQ(screen->_ui->get_currMode(), "default");
  screen->getEvent("confirm_hero_break", nullptr, vellum::core::Dynamic("yes"));
  EXPECT_EQ(screen->_ui->get_currMode(), "recruit");
}

TEST_F(TownScreenTest, ExitsSetTheReturnAndSwitch) {
  town->list_cutscenes->push_back("harrow_town");
  progress->unlockTownCutscene("mill", "harrow_town");
  visit();
  // Leaving for the party screen notes the town as the last screen and raises the return flag. The
  // visit afterwards turns that flag into a return to the world map.
  screen->gotoEquip(ItemClass::Weapon, "sword");
  pointer.step();
  EXPECT_TRUE(dynamic_cast<State_Party*>(kite::KtG::get_state().get()));
  EXPECT_EQ(Main::last_screen, Main::SCREEN_TOWN);
  EXPECT_TRUE(State_Town::returnToOverWorld);
  visit();
  EXPECT_EQ(Main::last_screen, Main::SCREEN_OVERWORLD);
  Main::last_screen = Main::SCREEN_TOWN;
  click("leave");
  pointer.step();
  // Leaving goes through a transition screen first, so that is the state to expect one frame after
  // the click.
  EXPECT_TRUE(dynamic_cast<State_Transition*>(kite::KtG::get_state().get()));
}

TEST_F(TownScreenTest, AnUnknownTownOnAFirstVisitIsAnErrorNamingIt) {
  // With a record left from an earlier town the screen would keep that one. Cleared, it has
  // nothing to fall back on, so the screen must give way to another state.
  TownEntry::current = nullptr;
  auto s = vellum::core::make<State_Town>("atlantis");
  kite::KtG::switchState(s);
  pointer.step();
  pointer.step();
  EXPECT_FALSE(TownEntry::current);
  EXPECT_NE(kite::KtG::get_state(), s);
}

// ---- the secret panel

TEST_F(TownScreenTest, ArrowsAndLettersShareSymbolsAndTheLastCompletedCodeIsPaid) {
  addSecret(R"(<code id="a" input="arrows" sequence="ud" reward="weapon-sword-1-2"/>)"
            R"(<code id="t" input="text" sequence="ud" reward="weapon-dagger-1"/>)");
  visit();
  ASSERT_TRUE(screen->secret);
  auto secret = screen->secret;
  ASSERT_EQ(secret->list_codes.size(), 2u);
  // "up" enters the symbol u and the text d enters d, and both codes hear both. The arrow code
  // "ud" is therefore finished by a letter and the text code by an arrow, which puts two rewards
  // in the list after two entries.
  secret->checkCodes("arrows", "up");
  secret->checkCodes("text", "d");
  ASSERT_EQ(secret->rewardList.size(), 2u);
  EXPECT_TRUE(secret->ui->getAsset("reward_btn")->visible);
  // Hidden with the shop, back with the town: the light stays.
  click("item_0");
  click("close_shop");
  EXPECT_TRUE(secret->ui->getAsset("reward_btn")->visible);
  const int before = count(ItemClass::Weapon, "dagger", 1);
  secret->clickReward();
  pointer.step();
  // "t" was appended last: paid (three parts: the screen, no item) and recorded.
  EXPECT_EQ(progress->getGenericTrigger("code_t").value_or(""), "complete");
  EXPECT_FALSE(progress->getGenericTrigger("code_a"));
  EXPECT_EQ(count(ItemClass::Weapon, "dagger", 1), before);
  auto* reward = dynamic_cast<State_YouGot*>(kite::KtG::get_state().get());
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(Main::last_screen, Main::SCREEN_TOWN);
  // The next visit offers only the unsolved code.
  visit();
  // The paid code is left out because its trigger "code_t" reads "complete". Code a was completed
  // too but never paid, so it is offered again and its sequence entered anew below.
  ASSERT_EQ(screen->secret->list_codes.size(), 1u);
  EXPECT_EQ(screen->secret->list_codes[0]->id, "a");
  screen->secret->checkCodes("arrows", "up");
  screen->secret->checkCodes("arrows", "down");
  screen->secret->clickReward();
  // The reward "weapon-sword-1-2" reads as class, type, level and number: two swords of level 1.
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 2);
}

// The gift is saved as it is given, before its screen tells it: a crash on that screen loses
// neither the items nor the code used.
TEST_F(TownScreenTest, ASecretsGiftIsInTheSlotBeforeItsScreenShows) {
  addSecret(R"(<code id="a" input="arrows" sequence="ud" reward="weapon-sword-1-2"/>)");
  visit();
  auto secret = screen->secret;
  ASSERT_TRUE(secret);
  const int32_t slot = Main::activeSaveSlot;
  Main::activeSaveSlot = 0;  // the save writes no slot
  std::vector<std::string> atSave;
  // The clock serves as a probe: it is asked for the time during the save, and notes the code's
  // trigger, the number of swords and the screen showing at that moment. It returns a growing
  // count, so time moves forward.
  GameProgress::setClock([&] {
    atSave.push_back(progress->getGenericTrigger("code_a").value_or("-") + " " +
                     std::to_string(count(ItemClass::Weapon, "sword", 1)) + " " +
                     (dynamic_cast<State_YouGot*>(kite::KtG::get_state().get()) ? "shown" : "town"));
    return static_cast<int64_t>(atSave.size());
  });
  secret->checkCodes("arrows", "up");
  secret->checkCodes("arrows", "down");
  secret->clickReward();
  pointer.step();
  // Slot and clock are static and the clock refers to locals of this test, so both are put back
  // before the ASSERT lines below, which would leave the test early on failure.
  Main::activeSaveSlot = slot;
  GameProgress::setClock(nullptr);
  ASSERT_NE(dynamic_cast<State_YouGot*>(kite::KtG::get_state().get()), nullptr);
  ASSERT_FALSE(atSave.empty());
  // The first note is the one that matters: code recorded, two swords in hand, and the town still
  // the current screen.
  EXPECT_EQ(atSave.front(), "complete 2 town");
}

// A code whose items do not fit is not used up: told naming the cap, it stays lit for later.
TEST_F(TownScreenTest, ACodeWhoseItemsDoNotFitStaysForLater) {
  addSecret(R"(<code id="a" input="arrows" sequence="ud" reward="weapon-sword-1-2"/>)");
  visit();
  auto secret = screen->secret;
  ASSERT_TRUE(secret);
  // One place is left under the cap and the gift is two swords, so it fails by one. Nothing may be
  // given in part: the count of swords stays at 0.
  fill(hub->party_data->_inventory, Inventory::MAX_SAVED_ITEMS - 1);
  secret->checkCodes("arrows", "up");
  secret->checkCodes("arrows", "down");
  secret->clickReward();
  pointer.step();
  EXPECT_EQ(kite::KtG::get_state(), screen);
  EXPECT_NE(notice(*screen).find("4096"), std::string::npos) << notice(*screen);
  EXPECT_FALSE(progress->getGenericTrigger("code_a"));
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 0);
  ASSERT_EQ(secret->rewardList.size(), 1u);
  EXPECT_TRUE(secret->rewardList.back()->active);
  screen->closeSubState();
  pointer.step();
  // One ring out leaves two places, and the two swords then fill the inventory exactly to its cap,
  // which is allowed.
  hub->party_data->_inventory->removeItem(
      hub->party_data->_inventory->getList(ItemClass::Accessory, "ring")->back());
  secret->clickReward();
  EXPECT_EQ(count(ItemClass::Weapon, "sword", 1), 2);
  EXPECT_EQ(progress->getGenericTrigger("code_a").value_or(""), "complete");
}

TEST_F(TownScreenTest, MorseDotsLastAtMostAQuarterSecond) {
  addSecret(R"(<code id="m" input="morse" sequence="et" reward="x"/>)");
  visit();
  auto secret = screen->secret;
  ASSERT_TRUE(secret && secret->morseWidget);
  auto flute = vellum::core::cast<KtUIButton>(secret->morseWidget);
  secret->pressSecret(flute, "morse");
  // In Morse code e is a single dot and t a single dash, so "et" needs one of each. Press starts
  // the timer, update runs it and the click judges it: exactly 0.25 seconds is still a dot, while
  // the slightest bit more is a dash.
  secret->update(0.25);
  secret->clickSecret(flute, "morse");
  secret->pressSecret(flute, "morse");
  secret->update(0.2500001);
  secret->clickSecret(flute, "morse");
  ASSERT_EQ(secret->rewardList.size(), 1u);
  EXPECT_EQ(sounds->played, (std::vector<std::string>{"flute_short", "flute_long"}));
  // Fewer than three reward parts: recorded, no reward screen.
  secret->clickReward();
  pointer.step();
  EXPECT_EQ(progress->getGenericTrigger("code_m").value_or(""), "complete");
  EXPECT_EQ(kite::KtG::get_state(), screen);
}

TEST_F(TownScreenTest, KeysPressTheirButtonsOnlyInTheTownMode) {
  addSecret(R"(<code id="k" input="arrows" sequence="uu" reward="x"/>)");
  visit();
  auto secret = screen->secret;
  ASSERT_TRUE(secret);
  using kite::input::keyboard::KtKey;
  // Two ups would complete "uu", so an empty reward list with the shop open shows that the keys
  // did not reach the secret's buttons there.
  click("item_0");
  pointer.press(KtKey::UP);
  pointer.press(KtKey::UP);
  EXPECT_TRUE(secret->rewardList.empty());
  click("close_shop");
  pointer.press(KtKey::UP);
  pointer.press(KtKey::UP);
  EXPECT_EQ(secret->rewardList.size(), 1u);
  // Space presses the flute: no Morse code here, but its press starts the timer.
  pointer.press(KtKey::SPACE);
  EXPECT_TRUE(secret->morseIsDown);
}

// The keyboard's bound Menu (Escape) and Back (Backspace) leave either panel as its close button
// does; Back edits the recruit's name while the name has the keys, Menu and the pad's cancel
// leave then too (the name letting them go); while the hire question stands over the panel the
// keys are the question's.
TEST_F(TownScreenTest, TheBoundMenuAndBackLeaveEitherPanelAndBackEditsTheNameWithTheKeys) {
  using kite::input::keyboard::KtKey;
  // The test binds its own two keys, so the names "back" and "menu" are what the screen has to
  // follow.
  auto bindings = std::make_shared<HotKeys::List>();
  bindings->push_back(vellum::core::make<HotKey>(std::string("BACKSPACE"), std::string("back"), 1));
  bindings->push_back(vellum::core::make<HotKey>(std::string("ESCAPE"), std::string("menu"), 1));
  hub->the_hotkeys = vellum::core::make<HotKeys>(std::string("keys"), HotKeyType::Keyboard, bindings);
  town->list_classes->push_back("berserker");
  visit();
  const auto mode = [&] { return screen->_ui->get_currMode(); };
  for (const int32_t key : {KtKey::BACKSPACE, KtKey::ESCAPE}) {
    click("item_0");
    ASSERT_EQ(mode(), "shop");
    pointer.press(key);
    EXPECT_EQ(mode(), "default") << key;
    EXPECT_TRUE(screen->btn_item_0->visible) << "the town's row is back";
  }

  // The recruit's name has the keys after a click on it: then Back edits it, and Menu or the
  // pad's cancel leave the panel as anywhere.
  click("recruit");
  ASSERT_EQ(mode(), "recruit");
  auto name = screen->recruit->inputName;
  screen->recruit->setName("TAVISH");
  EXPECT_EQ(name->text, "Tavish") << "shown as it is read back";
  pointer.step();
  pointer.press(KtKey::BACKSPACE);
  EXPECT_EQ(mode(), "default") << "Back left the panel, the name without the keys";
  EXPECT_EQ(name->text, "Tavish");
  // The pad's cancel is handed to the screen as an action named "menu_cancel", so this part needs
  // no pad plugged in.
  const auto cancel = vellum::core::make<kite::input::actions::KtActionDigital>("menu_cancel");
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "the pad's cancel" : "Menu");
    click("recruit");
    ASSERT_EQ(mode(), "recruit");
    screen->recruit->setName("TAVISH");
    // Clicks just inside the field's right edge, past the short name, so the caret stands at the
    // end and Backspace takes the last letter.
    pointer.click(name->x + name->get_width() - 2, name->y + name->get_height() / 2);
    ASSERT_TRUE(name->hasFocus) << "a click gave the name the keys";
    pointer.press(KtKey::BACKSPACE);
    EXPECT_EQ(mode(), "recruit");
    EXPECT_EQ(name->text, "Tavis") << "Back edits the name with the keys";
    if (pad)
      screen->onActionDigital(*cancel);
    else
      pointer.press(KtKey::ESCAPE);
    pointer.step();
    EXPECT_EQ(mode(), "default") << "left the panel";
    EXPECT_FALSE(name->hasFocus) << "the name let the keys go";
  }
  click("recruit");

  // Hiring opens its question as a substate over the panel. While it stands, Escape must not reach
  // the panel underneath, or the mode would drop to default behind the question.
  screen->recruit->onHire();
  pointer.step();
  ASSERT_TRUE(dynamic_cast<Popup_Confirmation*>(screen->subState.get()));
  pointer.press(KtKey::ESCAPE);
  EXPECT_EQ(mode(), "recruit") << "the question, not the panel, heard Menu";
  screen->closeSubState();
  pointer.step();
  pointer.press(KtKey::ESCAPE);
  EXPECT_EQ(mode(), "default") << "Menu left the panel once the question had gone";
  EXPECT_TRUE(screen->btn_recruit->visible);
}

TEST_F(TownScreenTest, MouseClicksOnTheShopAndTalkButtonsWork) {
  town->list_cutscenes->push_back("harrow_town");
  progress->unlockTownCutscene("mill", "harrow_town");
  visit();
  // Presses at the middle of the button as laid out, so the test fails if the button is not really
  // under the pointer there.
  auto at = [&](const Ref<KtUIButton>& b) {
    pressAt(b->x + b->width / 2, b->y + b->height / 2);
  };
  at(screen->btn_item_0);
  EXPECT_EQ(screen->_ui->get_currMode(), "shop");
  screen->gotoDefaultMode();
  pointer.step();
  at(screen->btn_talk);
  pointer.step();
  EXPECT_NE(kite::KtG::get_state(), screen);
  // Talking notes the world map as the last screen, unlike gotoEquip, which notes the town.
  EXPECT_EQ(Main::last_screen, Main::SCREEN_OVERWORLD);
}

TEST_F(TownScreenTest, AGamepadPressOnRecruitInHeroModeOpensTheConfirmation) {
  town->list_classes->push_back("berserker");
  hub->party_data->heroMode = true;
  visit();
  auto device = plugPad(screen);
  // The cursor is put on the button first, because the pad's A acts on the widget the cursor
  // stands on; the cast gives jumpTo the widget interface it takes.
  ASSERT_TRUE(screen->cursor->jumpTo(
      std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(screen->btn_recruit)));
  pressPadA(device);
  EXPECT_NE(dynamic_cast<Popup_Confirmation*>(screen->subState.get()), nullptr);
  // Devices are registered for the whole program, so the pad is taken out again for the tests that
  // follow. The check above is an EXPECT, so this line is reached even when it fails.
  vellum::ui::GameInput::removeDevice(device);
}

}  // namespace
}  // namespace com::corvanta::vexil
