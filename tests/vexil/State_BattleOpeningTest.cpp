// The battle screen's opening: the pictures it names to be decoded ahead (and the hub names
// for it) are those its opening loads, so decoded ahead the opening decodes none of them
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "kite/KtG.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/IndexData.h"
#include "vexil/data/PearlData.h"
#include "vexil/data/PearlParams.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/creatures/DefenderSprite.h"
#include "kite/addons/ui/KtUICursor.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/graphics/KtGraphic.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

// The fixture's assets from a library that names each picture's file, as the program's does,
// so its pictures can be decoded ahead.
class FileNamingLibrary : public loom::AssetLibrary {
 public:
  std::string imageFile(const std::string& id) override { return getPath(id); }
};

bool has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Decodes the opening still does that are not the battle's own to list: the layout's stock
// and frame pictures (the layout's list) and the icon of the achievement this first battle of
// the party unlocks.
bool notTheBattles(const std::string& id) {
  return startsWith(id, "kite/") || id == "assets/gfx/_hd/ui/gem_frame.png" ||
         startsWith(id, "assets/gfx/_orig/ui/achievements/");
}

class State_BattleOpeningTest : public test::BattleScreenFixture {
 protected:
  void TearDown() override {
    vellum::Assets::watchDecodes(nullptr);
    vellum::Assets::decodeAhead({});
    BattleScreenFixture::TearDown();
  }
  // Nothing decoded before: the caches hold none of the opening's pictures.
  static void coldCaches() {
    vellum::Assets::cache.clear();
    kite::KtG::bitmap->clearCache();
  }
  // What the opening of the sample battle decodes on the game thread, each id once: ids of
  // files only (a probe for a file that is not there decodes nothing).
  std::vector<std::string> decodedByTheOpening() {
    std::vector<std::string> decoded;
    vellum::Assets::watchDecodes(&decoded);
    auto screen = openBattle<State_Battle>();
    vellum::Assets::watchDecodes(nullptr);
    EXPECT_EQ(kite::KtG::get_state(), screen);
    EXPECT_TRUE(screen->_model) << "the battle opened";
    std::vector<std::string> files;
    for (const std::string& id : decoded)
      if (!has(files, id) && vellum::Assets::exists(id)) files.push_back(id);
    return files;
  }
};

TEST_F(State_BattleOpeningTest, TheListNamesEveryPictureTheOpeningDecodes) {
  const auto listed = State_Battle::picturesFor("harrow_ford", "easy");
  coldCaches();
  const auto decoded = decodedByTheOpening();
  ASSERT_FALSE(decoded.empty());
  for (const std::string& id : decoded)
    if (!notTheBattles(id)) {
      EXPECT_TRUE(has(listed, id)) << id << " is decoded but not listed";
    }
  // The map and its tile and doodad sheets, an enemy of the waves, a layer of the protected
  // hero, the hero's portrait.
  for (const std::string& id :
       {std::string("assets/maps/harrow_ford.png"), std::string("assets/gfx/_orig/tiles/tile_meadow.png"),
        std::string("assets/gfx/_orig/tiles/doodad_meadow.png"),
        std::string("assets/gfx/_orig/enemies/mire_rat.png"),
        std::string("assets/gfx/_orig/defenders/mcguffin_robe.png"),
        Factory_Defender::portraitPath(keeper, "battle")})
    EXPECT_TRUE(has(listed, id)) << id;
  // Decoded ahead, the list waits within the budget the decoder keeps.
  size_t bytes = 0;
  for (const std::string& id : listed)
    if (auto picture = vellum::Assets::exists(id) ? vellum::Assets::getBitmapData(id) : nullptr)
      bytes += static_cast<size_t>(picture->width()) * static_cast<size_t>(picture->height()) * 4;
  EXPECT_LT(bytes, vellum::Assets::BITMAP_CACHE_BYTES / 2);
}

// Decoded ahead, the opening takes the pixels of its list, also where it asks for one picture
// several times without the cache: it decodes none of them itself.
TEST_F(State_BattleOpeningTest, DecodedAheadTheOpeningDecodesNoneOfItsPictures) {
  auto naming = make<FileNamingLibrary>();
  naming->roots = library->roots;
  naming->entries = library->entries;
  loom::Assets::registerLibrary("default", naming);
  coldCaches();
  const auto listed = State_Battle::picturesFor("harrow_ford", "easy");
  vellum::Assets::decodeAhead(listed);
  vellum::Assets::settleDecodesAhead();
  const auto decoded = decodedByTheOpening();
  // The rat's sheet is decoded again: a colour pass of its sprite draws on (or disposes) the
  // bitmap the cache shares, so the next request no longer finds it as decoded.
  const std::string recoloured = "assets/gfx/_orig/enemies/mire_rat.png";
  for (const std::string& id : decoded)
    if (id != recoloured) {
      EXPECT_FALSE(has(listed, id)) << id << " is listed but decoded by the opening";
    }
  EXPECT_TRUE(has(decoded, "assets/gfx/_hd/ui/gem_frame.png")) << "unlisted ones are decoded";
}

// The hub names the pictures of the battle it passes on to, at its difficulty; a bonus
// mission's too; none for a battle it fakes.
TEST_F(State_BattleOpeningTest, TheHubNamesThePicturesOfTheBattleItEnters) {
  // The sample ford with its waves split by difficulty: only rats at easy, only the hulk at
  // medium, so each list shows which map and which difficulty it was made for.
  std::string map =
      testfiles::readAll(std::string(EV_SOURCE_DIR) + "/assets/maps/harrow_ford.xml");
  const size_t easy = map.find("<waves diff=\"easy\"");
  const size_t medium = map.find("<waves diff=\"medium\"");
  ASSERT_TRUE(easy != std::string::npos && medium != std::string::npos && easy < medium);
  auto swap = [&](size_t from, size_t to, const std::string& was, const std::string& now) {
    for (size_t at = map.find(was, from); at != std::string::npos && at < to;
         at = map.find(was, at + now.size()))
      map.replace(at, was.size(), now);
  };
  swap(medium, map.find("</waves>", medium), "mire_rat", "bog_hulk");
  swap(easy, medium, "bog_hulk", "mire_rat");
  addText("assets/maps/split_ford.xml", map);
  auto site = hub->index->getPearlData("harrow_ford");
  ASSERT_TRUE(site);
  const auto level = site->level_id;
  site->level_id = "split_ford";
  auto names = [](const std::vector<std::string>& ids, const std::string& part) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& id) { return id.find(part) != std::string::npos; });
  };
  struct Case {
    const char* what;
    const char* difficulty;
    std::vector<std::string> ids;
    const char* enemy;  // the difficulty's own
    const char* other;  // the other's
  };
  auto bonus = make<BonusData>();
  bonus->id = "split_ford";
  const Case cases[] = {
      {"the site", "medium",
       make<State_Transition>(make<PearlParams>(site, nullptr, "medium"))->picturesAhead(),
       "bog_hulk", "mire_rat"},
      {"the site", "easy",
       make<State_Transition>(make<PearlParams>(site, nullptr, "easy"))->picturesAhead(),
       "mire_rat", "bog_hulk"},
      {"a bonus mission", "medium",
       make<State_Transition>(make<PearlParams>(nullptr, bonus, "medium"))->picturesAhead(),
       "bog_hulk", "mire_rat"},
      {"the battle itself", "medium",
       make<State_Battle>("split_ford", "medium")->picturesAhead(), "bog_hulk", "mire_rat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + c.difficulty);
    EXPECT_TRUE(has(c.ids, "assets/maps/split_ford.png")) << "the map it enters";
    EXPECT_FALSE(has(c.ids, "assets/maps/harrow_ford.png"));
    EXPECT_TRUE(names(c.ids, c.enemy)) << c.enemy;
    EXPECT_FALSE(names(c.ids, c.other)) << c.other;
    // The transition's list is the battle's own, the same the battle's opening is held to.
    EXPECT_EQ(c.ids, State_Battle::picturesFor("split_ford", c.difficulty));
  }
  const bool fake = Main::FAKE_BATTLES;
  Main::FAKE_BATTLES = true;
  EXPECT_TRUE(make<State_Transition>(make<PearlParams>(site, nullptr, "easy"))->picturesAhead().empty());
  Main::FAKE_BATTLES = fake;
  site->level_id = level;
}

// The battle whose defender panel is built whole while the screen opens, as it once was.
class PanelAtOpenBattle : public test::CountingBattle {
 public:
  using CountingBattle::CountingBattle;
  vellum::core::Dynamic requestBattleDefMenu(const Sender& sender) override {
    _battleDefMenu = make<UI_BattleDefenderMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                                 vellum::core::cast<kite::addons::ui::KtUI>(sender),
                                                 _tongue);
    return vellum::core::Dynamic(Ref<vellum::core::Object>(_battleDefMenu));
  }
};

// Each widget under the panel, depth first: its kind, name, box, visibility and alpha. Shown
// only: the widgets drawn, leaving out hidden ones and the groups' spans (which count them).
void describe(const Ref<kite::KtSprite>& sprite, std::vector<std::string>& out, bool shownOnly,
              int depth = 0) {
  if (!sprite || (shownOnly && !sprite->visible)) return;
  auto* named = dynamic_cast<kite::addons::ui::IKtUIWidget*>(sprite.get());
  const kite::KtSprite& self = *sprite;
  const std::string name = named ? named->get_name().value_or("") : "";
  auto group = std::dynamic_pointer_cast<kite::addons::ui::KtUIGroup>(sprite);
  const std::string box =
      shownOnly && group ? std::string()
                         : std::to_string(sprite->get_width()) + "x" + std::to_string(sprite->get_height());
  out.push_back(std::string(static_cast<size_t>(depth), ' ') + typeid(self).name() + " " + name +
                " " + std::to_string(sprite->x) + "," + std::to_string(sprite->y) + " " + box +
                (sprite->visible ? " shown" : " hidden") + (sprite->active ? " active" : "") +
                " a" + std::to_string(sprite->alpha));
  if (group)
    if (auto members = group->get_members())
      for (const auto& member : *members) describe(member, out, shownOnly, depth + 1);
}

std::vector<std::string> describe(const Ref<UI_BattleDefenderMenu>& panel, bool shownOnly = false) {
  std::vector<std::string> out;
  describe(panel, out, shownOnly);
  return out;
}

// Line by line, so a difference names its widget.
void expectSame(const std::vector<std::string>& built, const std::vector<std::string>& expected) {
  ASSERT_EQ(built.size(), expected.size());
  for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], expected[i]) << "line " << i;
}

// A battle's parts compared as the game opens it (late) and as one whose part is built while
// the screen opens (an AtOpen battle).
class OpeningPartsFixture : public test::BattleScreenFixture {
 protected:
  template <class AtOpen>
  Ref<test::CountingBattle> openLateOr(bool late) {
    if (late) return openBattle();
    return openBattle<AtOpen>();
  }
};

using State_BattleDefenderPanelTest = OpeningPartsFixture;

// The opening frame leaves the hidden panel to the third and fourth frames after it (the first
// sets up the summoning menu, the second builds the wave blocks): its layout's load, hidden,
// then its second pass; built then, it stands as one built while the screen opens: the same
// widgets at the same places, hidden alike (each compared as many frames after its opening, a
// step after it was built, when the stat rows' tooltip areas have settled).
TEST_F(State_BattleDefenderPanelTest, TheHiddenPanelIsBuiltInTheThirdAndFourthFramesAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<PanelAtOpenBattle>();
  ASSERT_TRUE(atOpen->_battleDefMenu && atOpen->_battleDefMenu->built());
  // The stat rows refresh their tooltip areas one step after they are made.
  step(5);
  const std::vector<std::string> expected = describe(atOpen->_battleDefMenu);
  ASSERT_GT(expected.size(), 20u) << "the sample layout's panel";

  auto later = openBattle();
  ASSERT_EQ(kite::KtG::get_state(), later);
  const Ref<UI_BattleDefenderMenu> panel = later->_battleDefMenu;
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->built());
  EXPECT_FALSE(panel->prepared);
  step(2);
  EXPECT_FALSE(panel->built()) << "one part a frame: the summoning menu and the blocks first";
  EXPECT_FALSE(panel->getAsset("char_name"));
  step();
  EXPECT_FALSE(panel->built()) << "its layout loaded, its second pass left for the next frame";
  EXPECT_TRUE(panel->getAsset("char_name"));
  EXPECT_FALSE(panel->prepared);
  EXPECT_FALSE(panel->visible) << "not drawn before its widgets have their places";
  step();
  ASSERT_TRUE(panel->built());
  EXPECT_TRUE(panel->prepared);
  EXPECT_FALSE(panel->visible);
  step();
  expectSame(describe(panel), expected);
  EXPECT_EQ(later->_battleDefMenu, panel) << "the layout's own panel, built in place";
}

// A defender selected in the opening frame builds the panel then, and it shows the defender
// as a panel built at open shows it (once the stat rows' tooltip areas have settled). The
// hidden traits rows are left out: they align on an update, which one built at open has had.
TEST_F(State_BattleDefenderPanelTest, ADefenderSelectedInTheOpeningFrameBuildsThePanelThen) {
  std::vector<std::vector<std::string>> shown;
  for (const bool late : {false, true}) {
    const Ref<State_Battle> battle = openLateOr<PanelAtOpenBattle>(late);
    ASSERT_TRUE(battle->_battleDefMenu);
    EXPECT_EQ(battle->_battleDefMenu->built(), !late);
    auto defender = battle->_model->placeDefender(ox, nullptr, 8, 3, false);
    ASSERT_TRUE(defender);
    battle->onSelectDefender(defender);
    const auto& panel = battle->_battleDefMenu;
    ASSERT_TRUE(panel->built());
    EXPECT_TRUE(panel->visible);
    auto name = vellum::core::cast<kite::addons::ui::KtUIText>(panel->getAsset("char_name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Brannoc");
    step();
    shown.push_back(describe(panel, true));
  }
  expectSame(shown[1], shown[0]);
}

// The panel follows the health of the defender it shows, told by address: a refresh for any
// other creature, an enemy or another hero, leaves it as it was.
TEST_F(State_BattleDefenderPanelTest, TheShownDefendersHealthRefreshesItsPanelAndNoOtherDoes) {
  auto battle = openBattle();
  auto shown = battle->_model->placeDefender(ox, nullptr, 8, 3, false);
  auto other = battle->_model->placeDefender(bow1, nullptr, 10, 3, false);
  auto enemy = battle->_model->spawnEnemyManually("mire_rat", 4, "a");
  ASSERT_TRUE(shown && other && enemy && shown->cStats);
  // The fixture's heroes have no stats of their own.
  shown->cStats->hp = shown->health = 40;
  battle->onSelectDefender(shown);
  step();
  const auto& panel = battle->_battleDefMenu;
  ASSERT_TRUE(panel && panel->healthBar);
  EXPECT_EQ(panel->healthBar->amount, 40);
  shown->health = 20;
  // Read at once: the screen's frame refreshes the panel as well.
  for (CreatureSprite* creature :
       {static_cast<CreatureSprite*>(enemy.get()), static_cast<CreatureSprite*>(other.get())}) {
    battle->onCreatureHealthChange(*creature);
    EXPECT_EQ(panel->healthBar->amount, 40) << "another creature's refresh";
  }
  battle->onCreatureHealthChange(*shown);
  EXPECT_EQ(panel->healthBar->amount, 20) << "the bar shows the hurt";
}

// The battle whose summoning menu is loaded with its layout and set up while the screen
// opens, as it once was (its hero card still left to build).
class MenuAtOpenBattle : public test::CountingBattle {
 public:
  using CountingBattle::CountingBattle;
  vellum::core::Dynamic requestBattleCharMenu(const Sender& sender) override {
    const bool later = _partsLater;
    _partsLater = false;
    auto menu = CountingBattle::requestBattleCharMenu(sender);
    _partsLater = later;
    _battleCharMenu->previewLater = later;
    return menu;
  }
  void initMenus() override {
    const bool later = _partsLater;
    _partsLater = false;
    CountingBattle::initMenus();
    _partsLater = later;
  }
};

// The battle whose summoning menu is set up and builds its hero card while the screen opens.
class CardAtOpenBattle : public MenuAtOpenBattle {
 public:
  using MenuAtOpenBattle::MenuAtOpenBattle;
  vellum::core::Dynamic requestBattleCharMenu(const Sender& sender) override {
    auto menu = MenuAtOpenBattle::requestBattleCharMenu(sender);
    _battleCharMenu->previewLater = false;
    return menu;
  }
};

// The widgets the keyboard cursor lists, in its order: kind, name and place.
std::vector<std::string> cursorList(const State_Battle& battle) {
  std::vector<std::string> out;
  if (!battle.cursor || !battle.cursor->_widgets) return out;
  for (const auto& widget : *battle.cursor->_widgets) {
    auto* sprite = dynamic_cast<kite::KtSprite*>(widget.get());
    const auto& self = *widget;
    out.push_back(std::string(typeid(self).name()) + " " + widget->get_name().value_or("") +
                  (sprite ? " " + std::to_string(sprite->x) + "," + std::to_string(sprite->y) : ""));
  }
  return out;
}

std::vector<std::string> describeMenu(const Ref<UI_BattleCharacterMenu>& menu,
                                      bool shownOnly = false) {
  std::vector<std::string> out;
  describe(menu, out, shownOnly);
  return out;
}

using State_BattleHeroCardTest = OpeningPartsFixture;

// The frame after the opening sets up the summoning menu, the next one builds the wave blocks,
// the two after it the defender panel, the fifth the menu's hidden hero card; built then, the menu stands as one whose card
// was built at open: the same widgets in the same order and places, hidden alike, and the
// cursor lists the same widgets (each compared as many frames after its opening).
TEST_F(State_BattleHeroCardTest, TheHiddenCardIsBuiltInTheFifthFrameAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<CardAtOpenBattle>();
  const Ref<UI_BattleCharacterMenu> builtAtOpen = atOpen->_battleCharMenu;
  ASSERT_TRUE(builtAtOpen && builtAtOpen->_initialized);
  ASSERT_FALSE(builtAtOpen->previewPending());
  step(6);
  const std::vector<std::string> expected = describeMenu(builtAtOpen);
  const std::vector<std::string> expectedCursor = cursorList(*atOpen);
  ASSERT_TRUE(builtAtOpen->characterPreview());
  ASSERT_GT(expected.size(), 40u) << "the sample layout's menu and card";

  auto later = openBattle();
  ASSERT_EQ(kite::KtG::get_state(), later);
  const Ref<UI_BattleCharacterMenu> menu = later->_battleCharMenu;
  ASSERT_TRUE(menu);
  EXPECT_TRUE(later->charMenuPending()) << "the opening leaves the menu's set-up";
  EXPECT_FALSE(menu->getAsset("character_preview"));
  step();
  ASSERT_TRUE(menu->_initialized);
  EXPECT_TRUE(menu->previewPending()) << "the set-up leaves the card";
  step(3);
  EXPECT_TRUE(later->_battleDefMenu->built());
  EXPECT_TRUE(menu->previewPending()) << "one part a frame: the panel first";
  step();
  ASSERT_FALSE(menu->previewPending());
  const auto card = menu->characterPreview();
  ASSERT_TRUE(card);
  EXPECT_EQ(menu->getAsset("character_preview"), card);
  EXPECT_FALSE(card->visible);
  step();
  expectSame(describeMenu(menu), expected);
  expectSame(cursorList(*later), expectedCursor);
}

// A hero previewed before the frames after the opening build the card builds it at once; it
// shows the hero as a card built at open does, and the cursor lists its widgets then.
TEST_F(State_BattleHeroCardTest, AHeroPreviewedInTheOpeningFrameBuildsTheCardThen) {
  std::vector<std::vector<std::string>> shown, listed;
  for (const bool late : {false, true}) {
    const Ref<State_Battle> battle = openLateOr<CardAtOpenBattle>(late);
    const Ref<UI_BattleCharacterMenu> menu = battle->charMenu();
    ASSERT_TRUE(menu && menu->_initialized);
    EXPECT_EQ(menu->previewPending(), late);
    menu->onSelectClass("archer", std::nullopt, true);
    menu->onPreviewCharacter(1);
    ASSERT_FALSE(menu->previewPending());
    listed.push_back(cursorList(*battle));
    step(2);
    const auto card = menu->characterPreview();
    ASSERT_TRUE(card && card->visible);
    EXPECT_EQ(card->txt_name->text, "MAREN");
    shown.push_back(describeMenu(menu, true));
  }
  expectSame(shown[1], shown[0]);
  expectSame(listed[1], listed[0]);
}

// A tutorial pointing at a widget of the menu may name one of the card's: the card is built
// before the answer.
TEST_F(State_BattleHeroCardTest, ATutorialAskingForAWidgetOfTheMenuGetsTheCardBuilt) {
  auto battle = openBattle();
  ASSERT_TRUE(battle->charMenuPending());
  const auto at = battle->getTutTargetObject("character_menu_asset", "character_preview");
  ASSERT_TRUE(at);
  EXPECT_GT(at->width, 0);
  EXPECT_FALSE(battle->charMenuPending());
  EXPECT_FALSE(battle->_battleCharMenu->previewPending());
}

using State_BattleSummonMenuTest = OpeningPartsFixture;

// The opening's cover hides the summoning menu's side of the screen in its first frames: the
// frame after the opening loads the menu's layout and sets it up, its first class open, and it
// stands as one loaded and set up at open: the same widgets in the same order and places, shown and hidden alike, and the
// cursor lists the same widgets (each compared as many frames after its opening).
TEST_F(State_BattleSummonMenuTest, TheMenuIsSetUpInTheFrameAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<MenuAtOpenBattle>();
  ASSERT_TRUE(atOpen->_battleCharMenu && atOpen->_battleCharMenu->_initialized);
  EXPECT_FALSE(atOpen->charMenuPending());
  step(6);
  const std::vector<std::string> expected = describeMenu(atOpen->_battleCharMenu);
  const std::vector<std::string> expectedCursor = cursorList(*atOpen);
  ASSERT_GT(expected.size(), 40u) << "the sample layout's menu and card";

  auto later = openBattle();
  const Ref<UI_BattleCharacterMenu> menu = later->_battleCharMenu;
  ASSERT_TRUE(menu);
  EXPECT_TRUE(later->charMenuPending());
  EXPECT_FALSE(menu->built()) << "placed, its layout not loaded";
  EXPECT_FALSE(menu->getAsset("char_0"));
  step();
  EXPECT_TRUE(menu->built());
  EXPECT_FALSE(later->charMenuPending());
  ASSERT_TRUE(menu->_initialized);
  EXPECT_EQ(menu->_charTabMenu->get_selected_tab(), 0) << "its first class open";
  step(5);
  expectSame(describeMenu(menu), expected);
  expectSame(cursorList(*later), expectedCursor);
}

// A class key pressed in the opening frame sets the menu up then and opens that class, as on
// a menu set up at open.
TEST_F(State_BattleSummonMenuTest, AClassKeyInTheOpeningFrameSetsTheMenuUpThen) {
  std::vector<std::vector<std::string>> shown;
  for (const bool late : {false, true}) {
    const Ref<State_Battle> battle = openLateOr<MenuAtOpenBattle>(late);
    EXPECT_EQ(battle->charMenuPending(), late);
    battle->onHotKey("class", 1, 2);
    EXPECT_FALSE(battle->charMenuPending());
    const Ref<UI_BattleCharacterMenu> menu = battle->_battleCharMenu;
    ASSERT_TRUE(menu && menu->_initialized);
    EXPECT_EQ(menu->selectedTab(), 1);
    step();
    shown.push_back(describeMenu(menu, true));
  }
  expectSame(shown[1], shown[0]);
}

// The battle whose wave blocks are built while the screen opens, as they once were.
class BlocksAtOpenBattle : public test::CountingBattle {
 public:
  using CountingBattle::CountingBattle;
  void buildModel() override {
    _openingFrame = false;
    CountingBattle::buildModel();
    _openingFrame = true;
  }
};

// The bar's widgets as describe() gives them, then each block's icon and texts.
std::vector<std::string> describeBar(const Ref<UI_EnemyWaveBar>& bar) {
  std::vector<std::string> out;
  describe(bar, out, false);
  for (const auto& block : *bar->list_blocks)
    out.push_back("block " +
                  (block->icon && block->icon->graphic ? block->icon->graphic->key.value_or("") : "") +
                  " " + (block->text_count ? block->text_count->text : "") + " " +
                  (block->text_level ? block->text_level->text : "") +
                  (block->hasPassed ? " passed" : ""));
  return out;
}

using State_BattleWaveBlocksTest = test::BattleScreenFixture;

// The opening's cover hides the wave track in its first frame: the frame after the opening
// builds the blocks, and the bar stands as one whose blocks were built at open and placed by
// the opening's update: the same widgets in the same order and places, the same icons and
// texts, though the screen under the cover updates no more. The count of waves shows from the
// opening on.
TEST_F(State_BattleWaveBlocksTest, TheBlocksAreBuiltInTheFrameAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<BlocksAtOpenBattle>();
  ASSERT_TRUE(atOpen->_enemyWaveBar && atOpen->_model);
  const size_t waves = atOpen->_model->_inactive_waves->size();
  ASSERT_GT(waves, 1u) << "the sample battle's waves";
  EXPECT_FALSE(atOpen->_enemyWaveBar->blocksPending());
  EXPECT_EQ(atOpen->_enemyWaveBar->list_blocks->size(), waves);
  const std::vector<std::string> expected = describeBar(atOpen->_enemyWaveBar);

  auto later = openBattle();
  const Ref<UI_EnemyWaveBar> bar = later->_enemyWaveBar;
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->blocksPending());
  EXPECT_TRUE(bar->list_blocks->empty());
  EXPECT_EQ(bar->wavesTotal, static_cast<int32_t>(waves));
  // As the frame after the opening builds them, before any update.
  bar->buildBlocks();
  EXPECT_FALSE(bar->blocksPending());
  EXPECT_EQ(bar->list_blocks->size(), waves);
  expectSame(describeBar(bar), expected);
}

// The battle whose wave bar makes its blocks' template as it measures the layout, as it once
// did, and builds its blocks at open.
class TemplateAtOpenBattle : public BlocksAtOpenBattle {
 public:
  using BlocksAtOpenBattle::BlocksAtOpenBattle;
  void initMenus() override {
    BlocksAtOpenBattle::initMenus();
    if (_enemyWaveBar) _enemyWaveBar->buildTemplate();
  }
};

// The template's measures and art, then the bar and its blocks.
std::vector<std::string> describeTemplate(const Ref<UI_EnemyWaveBar>& bar) {
  std::vector<std::string> out;
  const auto& t = bar->protoWaveBlock;
  out.push_back("track " + std::to_string(bar->START_X) + "," + std::to_string(bar->START_Y) +
                " margin " + std::to_string(bar->MARGIN_X) + "," + std::to_string(bar->MARGIN_Y));
  if (t)
    out.push_back("template " + std::to_string(t->x) + "," + std::to_string(t->y) + " " +
                  std::to_string(t->get_width()) + "x" + std::to_string(t->get_height()) + " " +
                  (t->back && t->back->graphic ? t->back->graphic->key.value_or("") : ""));
  if (bar->block_gold_assets)
    for (const std::string& art : *bar->block_gold_assets) out.push_back("gold " + art);
  for (const std::string& line : describeBar(bar)) out.push_back(line);
  return out;
}

// The opening measures the wave bar but leaves the template its blocks are copied from (never
// shown) to the frame that builds the blocks; made then, it and the blocks copied from it stand
// as those of a template made while the layout was measured.
TEST_F(State_BattleWaveBlocksTest, TheTemplateIsMadeWithTheBlocksAsWhenTheLayoutIsMeasured) {
  auto atOpen = openBattle<TemplateAtOpenBattle>();
  ASSERT_TRUE(atOpen->_enemyWaveBar && atOpen->_enemyWaveBar->protoWaveBlock);
  const std::vector<std::string> expected = describeTemplate(atOpen->_enemyWaveBar);

  auto later = openBattle();
  const Ref<UI_EnemyWaveBar> bar = later->_enemyWaveBar;
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->templatePending());
  EXPECT_FALSE(bar->protoWaveBlock);
  EXPECT_FALSE(bar->block_gold_assets);
  bar->buildBlocks();
  EXPECT_FALSE(bar->templatePending());
  expectSame(describeTemplate(bar), expected);
}

// A wave added in the opening frame, before the template, is copied from one made then.
TEST_F(State_BattleWaveBlocksTest, AWaveAddedInTheOpeningFrameGetsTheTemplateMade) {
  std::vector<std::vector<std::string>> shown;
  for (const bool late : {false, true}) {
    const Ref<State_Battle> battle =
        late ? Ref<State_Battle>(openBattle()) : Ref<State_Battle>(openBattle<TemplateAtOpenBattle>());
    const Ref<UI_EnemyWaveBar> bar = battle->_enemyWaveBar;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->templatePending(), late);
    auto wave = make<EnemyWave>("mire_rat", 4, 2, 1.0, std::vector<std::string>{"a"}, 30.0, 1.0,
                                1.0, "", "", "easy");
    bar->addWave(wave);
    EXPECT_FALSE(bar->templatePending());
    shown.push_back(describeTemplate(bar));
  }
  expectSame(shown[1], shown[0]);
}

// The battle whose side panel, behind the summoning menu, is skinned while the screen opens,
// as it once was.
class SidePanelAtOpenBattle : public test::CountingBattle {
 public:
  using CountingBattle::CountingBattle;
  void loadBattleField(const std::string& pearlId, const std::string& difficulty) override {
    const bool opening = _openingFrame;
    _openingFrame = false;
    CountingBattle::loadBattleField(pearlId, difficulty);
    _openingFrame = opening;
  }
};

// The side panel: its place among the layout's widgets, box, visibility and picture.
std::string describeSidePanel(const State_Battle& battle) {
  const auto panel = battle._layout ? battle._layout->getAsset("selected_panel") : nullptr;
  if (!panel) return "none";
  size_t index = 0;
  if (auto members = battle._layout->get_members())
    index = static_cast<size_t>(std::find(members->begin(), members->end(), panel) - members->begin());
  return std::to_string(index) + " " + std::to_string(panel->x) + "," + std::to_string(panel->y) +
         " " + std::to_string(panel->get_width()) + "x" + std::to_string(panel->get_height()) +
         (panel->visible ? " shown " : " hidden ") +
         (panel->graphic ? panel->graphic->key.value_or("") : std::string());
}

// At 800x600, and in a window whose scaled layout puts the panel on fractional places.
class State_BattleSidePanelTest : public OpeningPartsFixture,
                                  public ::testing::WithParamInterface<std::pair<int32_t, int32_t>> {
 protected:
  void SetUp() override {
    stageWidth = GetParam().first;
    stageHeight = GetParam().second;
    OpeningPartsFixture::SetUp();
  }
};

// The cover lies longest over the side panel: the opening leaves its picture's scaling to the
// second frame after it (with the wave blocks), the panel standing hidden in its place till
// then; skinned then, it stands as one skinned at open.
TEST_P(State_BattleSidePanelTest, ThePanelIsSkinnedInTheSecondFrameAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<SidePanelAtOpenBattle>();
  EXPECT_FALSE(atOpen->sidePanelPending());
  const std::string expected = describeSidePanel(*atOpen);
  ASSERT_NE(expected.find(" shown "), std::string::npos) << expected;
  ASSERT_NE(expected.find("selected_panel"), std::string::npos) << expected;

  auto later = openBattle();
  EXPECT_TRUE(later->sidePanelPending());
  const std::string waiting = describeSidePanel(*later);
  EXPECT_NE(waiting.find(" hidden"), std::string::npos) << waiting;
  EXPECT_EQ(waiting.substr(0, waiting.find(' ')), expected.substr(0, expected.find(' ')))
      << "in the region's place among the widgets";
  step();
  EXPECT_TRUE(later->sidePanelPending()) << "the summoning menu's frame";
  step();
  EXPECT_FALSE(later->sidePanelPending());
  EXPECT_EQ(describeSidePanel(*later), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, State_BattleSidePanelTest,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1366, 768)));

// A tutorial pointing at a wave block in the opening frame gets the blocks built first.
TEST_F(State_BattleWaveBlocksTest, ATutorialPointingAtABlockInTheOpeningFrameGetsItBuilt) {
  auto battle = openBattle();
  ASSERT_TRUE(battle->_enemyWaveBar->blocksPending());
  const auto at = battle->getTutTargetObject("wave", "1");
  ASSERT_TRUE(at);
  EXPECT_GT(at->width, 0);
  EXPECT_FALSE(battle->_enemyWaveBar->blocksPending());
}

// The battle whose enemy panel loads its layout and makes its health bar while the screen
// opens, as it once did.
class EnemyPanelAtOpenBattle : public test::CountingBattle {
 public:
  using CountingBattle::CountingBattle;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params) override {
    if (name != "ui_get:battle_enemy_menu")
      return CountingBattle::getRequest(name, sender, data, params);
    _battleEnemyMenu = make<UI_BattleEnemyMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                                vellum::core::cast<kite::addons::ui::KtUI>(sender),
                                                _tongue, true);
    _battleEnemyMenu->onBuilt = relistWhenBuilt();
    return vellum::core::Dynamic(Ref<vellum::core::Object>(_battleEnemyMenu));
  }
  void initMenus() override {
    if (_battleEnemyMenu) _battleEnemyMenu->buildLater = false;
    CountingBattle::initMenus();
  }
};

// The panel's widgets, then its health bar's labels with their texts and sizes.
std::vector<std::string> describeEnemyPanel(const Ref<UI_BattleEnemyMenu>& panel,
                                            bool shownOnly = false) {
  std::vector<std::string> out;
  describe(panel, out, shownOnly);
  if (const auto& bar = panel->healthBar)
    for (const auto& label : {bar->typeLabel, bar->amountLabel})
      if (label)
        out.push_back("label " + label->text + " " + std::to_string(label->get_width()) + "x" +
                      std::to_string(label->get_height()) + " size " +
                      std::to_string(label->get_size()));
  return out;
}

class State_BattleEnemyPanelTest : public OpeningPartsFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    // The status icons are effects; the game makes this factory at start-up.
    if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
  }
};

// The frames after the opening set up the summoning menu and build the wave blocks, the
// defender panel, the hero card, then the hidden enemy panel's health bar; built then, the panel stands as one
// built at open: the same widgets in the same order and places, hidden alike, the same labels,
// and the cursor lists the same widgets (each compared as many frames after its opening).
TEST_F(State_BattleEnemyPanelTest, TheHiddenPanelIsBuiltInTheSixthFrameAfterTheOpeningAsAtOpen) {
  auto atOpen = openBattle<EnemyPanelAtOpenBattle>();
  const Ref<UI_BattleEnemyMenu> builtAtOpen = atOpen->_battleEnemyMenu;
  ASSERT_TRUE(builtAtOpen && builtAtOpen->built() && builtAtOpen->healthBar);
  step(7);
  const std::vector<std::string> expected = describeEnemyPanel(builtAtOpen);
  const std::vector<std::string> expectedCursor = cursorList(*atOpen);
  ASSERT_GT(expected.size(), 20u) << "the sample layout's panel";
  EXPECT_FALSE(builtAtOpen->visible);

  auto later = openBattle();
  ASSERT_EQ(kite::KtG::get_state(), later);
  const Ref<UI_BattleEnemyMenu> panel = later->_battleEnemyMenu;
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->built()) << "the opening leaves the layout and the health bar";
  EXPECT_FALSE(panel->layoutLoaded());
  EXPECT_FALSE(panel->healthBar);
  EXPECT_FALSE(panel->getAsset("enemy_health_bar"));
  EXPECT_FALSE(panel->visible) << "hidden from the opening on";
  step(5);
  EXPECT_FALSE(later->_battleCharMenu->previewPending());
  EXPECT_FALSE(panel->built())
      << "one part a frame: the menu, the blocks, the panel (two) and the card first";
  step();
  ASSERT_TRUE(panel->built());
  EXPECT_TRUE(panel->layoutLoaded());
  ASSERT_TRUE(panel->healthBar);
  EXPECT_FALSE(panel->getAsset("enemy_health_bar")) << "the layout's bar, made into one";
  EXPECT_FALSE(panel->healthBar->visible);
  step();
  expectSame(describeEnemyPanel(panel), expected);
  expectSame(cursorList(*later), expectedCursor);
}

// An enemy selected before the frames after the opening build the panel builds it at once; it
// shows the enemy as a panel built at open does, and the cursor lists its widgets then. Its
// health then follows the enemy's alike.
TEST_F(State_BattleEnemyPanelTest, AnEnemySelectedInTheOpeningFrameBuildsThePanelThen) {
  std::vector<std::vector<std::string>> shown, listed, hurt;
  for (const bool late : {false, true}) {
    const Ref<test::CountingBattle> battle = openLateOr<EnemyPanelAtOpenBattle>(late);
    const Ref<UI_BattleEnemyMenu> panel = battle->_battleEnemyMenu;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->built(), !late);
    auto enemy = battle->_model->spawnEnemyManually("mire_rat", 4, "a");
    ASSERT_TRUE(enemy);
    battle->onSelectEnemy(enemy);
    ASSERT_TRUE(panel->built());
    EXPECT_TRUE(panel->visible);
    listed.push_back(cursorList(*battle));
    step(2);
    ASSERT_TRUE(panel->healthBar && panel->healthBar->visible);
    shown.push_back(describeEnemyPanel(panel, true));
    enemy->health = enemy->get_maxHealth() / 2;
    battle->onCreatureHealthChange(*enemy);
    step();
    hurt.push_back(describeEnemyPanel(panel, true));
  }
  expectSame(shown[1], shown[0]);
  expectSame(listed[1], listed[0]);
  expectSame(hurt[1], hurt[0]);
  EXPECT_NE(hurt[0], shown[0]) << "the bar shows the hurt";
}

}  // namespace
}  // namespace com::corvanta::vexil
