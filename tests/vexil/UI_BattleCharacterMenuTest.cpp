// The battle's summoning menu over the running battle screen: its set-up and both layout
// styles, the class tabs, the fill of the character buttons, selection and going back, and the
// input paths that end in "select_character".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedPad.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/data/HotKeys.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/ui/UI_CharacterPreview.h"

namespace com::corvanta::vexil::test {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The battle screen recording what the menu tells it (the battlefield's own selection notices
// come without a sender).
class RecordingBattle : public CountingBattle {
 public:
  // One recorded notice. A null `data` is kept as it came, since that is how the menu reports that
  // no hero is selected any more.
  struct Seen {
    std::string name;
    Dynamic data;
  };
  std::vector<Seen> seen;
  // A selection notice is recorded before the battle screen handles it, and every event is passed
  // on, so the battle reacts as it would without the recording. The order in `seen` is the order
  // in which the menu sent the notices.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params) override {
    if ((name == "select_character" || name == "select_defender") && sender)
      seen.push_back({name, data});
    CountingBattle::getEvent(name, sender, data, params);
  }
};

// A menu layout for the tests: the regions (in the menu's own frame; the battle layout puts the
// menu at 640, 40), the style and `body` holding the rest.
std::string layout(const std::string& style, const std::string& body) {
  return "<layout>" + style + body + "</layout>";
}

// The buttons are named char_0 to char_(n-1) and all stand at (0, 0), so any other place a test
// finds them at came from the menu's style. Their label is a transparent sprite of one pixel.
std::string buttons(int32_t n, int32_t width = 26, int32_t height = 60) {
  std::string out;
  for (int32_t i = 0; i < n; ++i)
    out += "<button name=\"char_" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"><sprite width=\"1\" height=\"1\" color=\"0x00000000\"/></button>";
  return out;
}

// Widgets that each small layout below carries besides its buttons. The selecter's 24 by 24 is
// replaced during set-up by a size taken from the first button.
const std::string TEMPLATE =
    "<text name=\"tab_text\" x=\"0\" y=\"0\" width=\"26\" size=\"10\" text=\"0/0\"/>"
    "<nine_slice name=\"selecter\" x=\"0\" y=\"0\" width=\"24\" height=\"24\" "
    "src=\"_hd/ui/gem_frame\" slice9=\"6,6,18,18\"/>";
const std::string EV2 = "<variable name=\"ev2style\" value=\"true\"/>";

// Adds a third archer to the fixture's party. With bow1 and bow2 ahead of it, bow3 takes slot 2
// and the slots 3 to 5 of the archers' class stay empty; several tests count on this order.
class SummonMenuTest : public BattleScreenFixture {
 protected:
  void SetUp() override {
    BattleScreenFixture::SetUp();
    bow3 = make<Character>("archer", "bow3", "Tamsin");
    party->addCharacter(bow3);
  }
  Ref<RecordingBattle> open() { return openBattle<RecordingBattle>(); }
  static Ref<kite::addons::ui::KtUITypedButton> button(const Ref<UI_BattleCharacterMenu>& m,
                                                       int32_t i) {
    return m->charButton(i);
  }
  // The archers' tab number.
  static int32_t archers(const Ref<UI_BattleCharacterMenu>& m) {
    for (size_t i = 0; i < m->_classArray.size(); ++i)
      if (m->_classArray[i] == "archer") return static_cast<int32_t>(i);
    // Not found. The tab menu also reports -1 when no tab is selected, so this number does not
    // name a real tab.
    return -1;
  }
  // Flattens the notices to strings such as "select_character:bow2", or "select_character:none"
  // for null data, so that one comparison covers kind, hero, order and number.
  static std::vector<std::string> names(const std::vector<RecordingBattle::Seen>& seen) {
    std::vector<std::string> out;
    for (const auto& s : seen)
      out.push_back(s.name + (s.data.isNull() ? ":none" : ":" + vellum::core::cast<Character>(
                                                                    s.data.asObject())->get_handle()));
    return out;
  }
  Ref<Character> bow3;
};

// --- set-up and styles ---

TEST_F(SummonMenuTest, InitWaitsForARegionWiderThan25PixelsAndThenRunsOnce) {
  // 25 is the last width refused and 26 the first accepted. The layout has to be registered before
  // open(), since the menu has already tried to set itself up when open() returns.
  for (const int32_t width : {25, 26}) {
    SCOPED_TRACE(width);
    addText("assets/xml/ui/battle_character_menu.xml",
            layout(EV2, "<region name=\"region_battle_character_menu\" x=\"0\" y=\"0\" width=\"" +
                            std::to_string(width) + "\" height=\"180\"/>" + buttons(12) + TEMPLATE));
    auto s = open();
    auto m = s->charMenu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->_initialized, width == 26);
    EXPECT_EQ(m->_numCharButtons, width == 26 ? 12 : 0) << "no style before the region is usable";
    EXPECT_EQ(m->face(0) != nullptr, width == 26);
    if (width == 26) {
      // Holding the face here also keeps its address from being used again, so an equal pointer
      // after the second init() really means the same object.
      auto firstFace = m->face(0);
      m->init();
      EXPECT_EQ(m->face(0), firstFace) << "a second init builds nothing";
    }
  }
}

// The region is split into four columns and three rows and the remainder is dropped: 403 / 4 is
// 100.75, yet the buttons are 100 wide, as for 400. In the first case button 5 is in column 1 and
// row 1, so x = 10 + 100 = 110 and y = 300 + 50 = 350.
TEST_F(SummonMenuTest, TheSecondStyleLaysTwelveButtonsOnAGridAndSizesTheirTexts) {
  struct Case {
    int32_t width, height;
    double w, h, textHeight;
  };
  // R at (10, 300) on the screen: the menu stands at (640, 40).
  for (const Case c : {Case{400, 150, 100, 50, 16}, Case{403, 150, 100, 50, 16},
                       Case{400, 300, 100, 100, 19}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    addText("assets/xml/ui/battle_character_menu.xml",
            layout(EV2, "<region name=\"region_battle_character_menu\" x=\"-630\" y=\"260\" width=\"" +
                            std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) +
                            "\"/>" + buttons(12) + TEMPLATE));
    auto m = open()->charMenu();
    ASSERT_TRUE(m && m->_initialized);
    // The first, a middle and the last button show both the wrap after four columns and the third
    // row.
    for (const int32_t k : {0, 5, 11}) {
      auto b = button(m, k);
      EXPECT_EQ(b->x, 10 + (k % 4) * c.w) << k;
      EXPECT_EQ(b->y, 300 + (k / 4) * c.h) << k;
      EXPECT_EQ(b->get_width(), c.w);
      EXPECT_EQ(b->get_height(), c.h);
    }
    EXPECT_EQ(m->face(5)->hotKeyText->get_height(), c.textHeight);
    EXPECT_EQ(m->face(5)->lvlText->get_height(), c.textHeight);
    EXPECT_EQ(m->face(5)->lvlText->get_width(), c.w);
    // No tab menu here: the selection operations treat it as no class shown.
    EXPECT_FALSE(m->_charTabMenu);
    EXPECT_FALSE(m->canShowCharacter(0));
    // onSelectCharacter, show and refreshInput give nothing to compare here: the test is that they
    // return although there is no tab menu to ask.
    m->onSelectCharacter(0);
    EXPECT_FALSE(m->onBack());
    m->show(true);
    m->refreshInput();
  }
}

// For the button, full and tab regions the offset of -640 and -40 cancels the menu's own place, so
// the expected numbers can be read as screen positions.
TEST_F(SummonMenuTest, TheFirstStylePutsTheButtonsUnderTheTabsAndSizesTheSelecter) {
  std::string tabs = "<tab_menu name=\"char_tab_menu\" x=\"0\" y=\"0\" width=\"481\" height=\"43\" "
                     "back_type=\"region\">";
  for (int32_t i = 0; i < 6; ++i)
    tabs += "<tab name=\"" + std::to_string(i) +
            "\" label=\"x\" width=\"80\" height=\"39\"><sprite width=\"1\" height=\"1\" "
            "color=\"0x00000000\"/></tab>";
  tabs += "</tab_menu>";
  // F and the tab menu at the screen's top left: tab "0" ends at 40 once it moved down a pixel.
  addText("assets/xml/ui/battle_character_menu.xml",
          layout("<variable name=\"ev1style\" value=\"true\"/>",
                 "<region name=\"region_battle_character_menu\" x=\"-640\" y=\"-40\" width=\"481\" height=\"500\"/>"
                 "<region name=\"region_battle_character_menu_full\" x=\"-640\" y=\"-40\" width=\"481\" height=\"500\"/>"
                 "<region name=\"region_battle_character_tab_menu\" x=\"-640\" y=\"-40\" width=\"481\" height=\"43\"/>"
                 "<region name=\"reg_preview\" x=\"-640\" y=\"200\" width=\"481\" height=\"259\"/>" +
                     tabs + buttons(6) +
                     "<text name=\"char_class\" x=\"0\" y=\"0\" width=\"100\" size=\"12\" text=\"\"/>"
                     "<text name=\"psi_cost\" x=\"0\" y=\"0\" width=\"100\" size=\"12\" text=\"\"/>" +
                     TEMPLATE));
  auto m = open()->charMenu();
  ASSERT_TRUE(m && m->_initialized);
  EXPECT_EQ(m->_numCharButtons, 6);
  for (int32_t i = 0; i < 6; ++i) {
    auto b = button(m, i);
    EXPECT_EQ(b->get_width(), 81) << i;
    EXPECT_EQ(b->get_height(), 140) << i;
    EXPECT_EQ(b->y, 133) << i;
    EXPECT_EQ(b->x, m->_charTabMenu->getTab(std::to_string(i)) ? b->x : -1);
  }
  // The frame is the first button less 2 by 3 points at a 600-pixel-high game.
  EXPECT_EQ(m->_selecter->get_width(), 79);
  // 140 - 3 = 137, taken from the height the style gave the button and not from the layout's 60.
  // The frame therefore has to be sized after the buttons.
  EXPECT_EQ(m->_selecter->get_height(), 137);
  // The psi cost text ends 4 points above the buttons' top + 2 once the band is shared.
  EXPECT_EQ(m->_txtPsiCost->y + m->_txtPsiCost->get_height(), 133 + 2 - 4);
  EXPECT_EQ(m->_txtCharClass->y, 40 - 6) << "six pixels above the tabs' bottom";
  ASSERT_TRUE(m->characterPreview());
  auto rect = m->getCharBtnRectangle("0");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->y, 133);
  EXPECT_EQ(rect->width, 81);
  // Both look-ups answer an unknown name with nothing: the buttons run from 0 to 5, and no class
  // is called "nobody".
  EXPECT_FALSE(m->getCharBtnRectangle("9"));
  EXPECT_FALSE(m->getCharTabRectangle("nobody"));
  ASSERT_TRUE(m->getCharTabRectangle("archer"));
}

TEST_F(SummonMenuTest, TheSelecterIsTheFirstButtonLessTwoByThreePoints) {
  // No style: the buttons keep the layout's sizes.
  addText("assets/xml/ui/battle_character_menu.xml",
          layout("", "<region name=\"region_battle_character_menu\" x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"
                     "<sprite name=\"char_0\" x=\"0\" y=\"0\" width=\"64.7\" height=\"80.2\" color=\"0xFF000000\"/>" +
                     TEMPLATE));
  auto m = open()->charMenu();
  ASSERT_TRUE(m && m->_initialized);
  EXPECT_EQ(m->_selecter->get_width(), 62);
  EXPECT_EQ(m->_selecter->get_height(), 77);
  EXPECT_FALSE(m->_selecter->visible);
}

// --- tabs ---

TEST_F(SummonMenuTest, TabsSkipHiddenClassesAndCountTheAvailableHeroes) {
  // Classes K, H, M in the party's order with H hidden: K and M take tabs "0" and "1".
  auto hidden = PartyData::getCharacterClass("archer");
  ASSERT_TRUE(hidden);
  hub->list_classes->push_back(make<CharacterClass>("knight"));
  party->addCharacter(make<Character>("knight", "kn", "Aldo"));
  ASSERT_EQ(*party->_list_classes, (std::vector<std::string>{"berserker", "archer", "knight"}));
  // The flag sits on the shared class data, so it has to be set before the battle builds its tabs
  // and cleared again once they are built.
  hidden->isHidden = true;
  for (const char* h : {"ox2", "ox3", "ox4"}) party->addCharacter(make<Character>("berserker", h, h));
  auto m = open()->charMenu();
  // Restored ahead of the next assertion, because a failing ASSERT leaves the test at once and
  // would skip the restoring.
  hidden->isHidden = false;
  hub->list_classes->pop_back();
  ASSERT_TRUE(m && m->_charTabMenu);
  EXPECT_EQ(m->_classArray, (std::vector<std::string>{"berserker", "knight"}));
  // The knight is third in the party's list but sits on tab 1: a tab number is an index into
  // _classArray, not into the party's class list.
  EXPECT_EQ(m->getCharTabByClass("knight"), m->tabButton(1));
  EXPECT_FALSE(m->getCharTabByClass("archer"));
  for (int32_t k = 2; k < 6; ++k) {
    EXPECT_FALSE(m->tabButton(k)->visible) << k;
    EXPECT_FALSE(m->tabButton(k)->active) << k;
  }
  // One berserker on the field and one absent: 2 of the 4 are left.
  ox->set_onField(true);
  // With ox on the field and ox3 absent, ox2 and ox4 are the two still available. Both of the
  // others stay in the total of four, hence "2/4".
  party->getCharacter("berserker", std::string("ox3"))->set_absent(true);
  m->updateTabs();
  auto label = vellum::core::cast<kite::group::KtTypedSpriteGroup<kite::KtSprite>>(
      m->tabButton(0)->get_spriteLabel());
  ASSERT_TRUE(label);
  ASSERT_EQ(label->get_members()->size(), 3u) << "head, count and key";
  // The head is not a text, so two of the three members are collected. Taking name and content
  // together pins their order as well as what they say.
  std::vector<std::string> texts;
  for (const auto& member : *label->get_members())
    if (auto t = vellum::core::cast<kite::addons::ui::KtUIText>(member))
      texts.push_back(*t->name + "=" + t->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"label=2/4", "hotkey=Q"}));
}

// --- the fill ---

TEST_F(SummonMenuTest, TheFillGreysEmptyFieldAndCoolingSlots) {
  auto s = open();
  auto m = s->charMenu();
  // Set once the battle has begun (its start puts every hero off the field).
  bow1->set_onField(true);
  bow2->cooling_down = true;
  ASSERT_TRUE(m && m->_initialized);
  // The battle opened on its first class, the berserkers, and the archers' flags have changed
  // since. This fill is what brings their slots up to date.
  m->onSelectClass("archer", std::nullopt, true);
  struct Slot {
    const char* what;
    bool faceShown;
    uint32_t colour;
    bool active;
  };
  // A hero on the field is grey but still active, since a click on that slot selects the defender
  // standing there; a cooling hero is grey and inactive. The face is hidden for the slots without
  // a hero, while the button itself stays visible.
  const Slot slots[] = {{"on the field", true, 0x808080, true},
                        {"cooling down", true, 0x808080, false},
                        {"ready", true, 0xFFFFFF, true},
                        {"empty", false, 0x808080, false},
                        {"empty", false, 0x808080, false},
                        {"empty", false, 0x808080, false}};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + slots[i].what);
    auto b = button(m, i);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(m->face(i)->visible, slots[i].faceShown);
    EXPECT_EQ(b->color, slots[i].colour);
    EXPECT_EQ(b->active, slots[i].active);
  }
  // Slot 2 answers to the C key, which the hot key test below presses.
  EXPECT_EQ(m->face(2)->hotKeyText->text, "C");
  // The battle opened the menu on its first class, and that fill took the faces' one-step
  // delay: this one shows them at once.
  EXPECT_FALSE(m->_firstShowChars);
  EXPECT_EQ(m->face(2)->alpha, 1);
  EXPECT_TRUE(m->_txtCharClass->visible);
  EXPECT_EQ(m->_txtCharClass->text, "ARCHERS");
}

// A summon menu counting its faces' first-show calls outside itself, on a screen that makes it.
int faceShows = 0;
class FaceCountingMenu : public UI_BattleCharacterMenu {
 public:
  void onFirstShowChars(const Ref<kite::util::KtTimer>& timer) override {
    // The count lives outside the object because it has to be readable after the menu is
    // destroyed.
    ++faceShows;
    UI_BattleCharacterMenu::onFirstShowChars(timer);
  }
};
class FaceCountingBattle : public RecordingBattle {
 public:
  // Takes the place of the battle screen's own making of the menu, so that the instance kept in
  // _battleCharMenu and handed back is the counting one. The UI that asked becomes the
  // constructor's second argument.
  Dynamic requestBattleCharMenu(const Sender& sender) override {
    _battleCharMenu = make<FaceCountingMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                             vellum::core::cast<kite::addons::ui::KtUI>(sender),
                                             get__tongue());
    return Dynamic(Ref<vellum::core::Object>(_battleCharMenu));
  }
};

TEST_F(SummonMenuTest, AFaceTimerOutlivingItsMenuDoesNothing) {
  faceShows = 0;
  auto s = openBattle<FaceCountingBattle>();
  Ref<UI_BattleCharacterMenu> m = s->charMenu();
  // Confirms that the override above was used, since a plain menu would not raise faceShows.
  ASSERT_TRUE(std::dynamic_pointer_cast<FaceCountingMenu>(m));
  // The fill at opening has used the flag up, so it is raised again to make the next fill start
  // the faces' timer. This first round proves that the timer fires at all; without it a count of 0
  // at the end would mean little.
  m->_firstShowChars = true;
  m->onSelectClass("archer", std::nullopt, true);
  step(3);
  EXPECT_GT(faceShows, 0) << "the timer runs for a menu that lives";
  faceShows = 0;
  m->_firstShowChars = true;
  m->onSelectClass("archer", std::nullopt, true);
  // The weak reference watches the menu without holding it. Then the owners let go one after
  // another: the battle's field, the game's current state and the test's own `m` and `s`. Any one
  // left over would keep the menu alive and make weak.expired() false. The steps that follow give
  // the pending timer its chance to fire.
  std::weak_ptr<UI_BattleCharacterMenu> weak = m;
  s->_battleCharMenu = nullptr;
  kite::KtG::switchState(make<kite::KtState>());
  m = nullptr;
  s = nullptr;
  step(3);
  EXPECT_TRUE(weak.expired()) << "the timer does not keep the menu";
  EXPECT_EQ(faceShows, 0);
}

// --- selection and back ---

// With no class shown the panel is a blank box beside the map, so the battle opens it on its
// first class: tab 0 selected, its buttons filled and headed by the class's name and cost.
TEST_F(SummonMenuTest, TheBattleOpensTheMenuOnItsFirstClass) {
  auto m = open()->charMenu();
  ASSERT_TRUE(m && m->_initialized && !m->_classArray.empty());
  EXPECT_EQ(m->_charTabMenu->get_selected_tab(), 0);
  EXPECT_TRUE(button(m, 0)->visible);
  EXPECT_TRUE(m->face(0)->visible);
  EXPECT_TRUE(m->_txtCharClass->visible);
  EXPECT_FALSE(m->_txtCharClass->text.empty());
  EXPECT_TRUE(m->_txtPsiCost->visible);
  EXPECT_EQ(m->_selectedIndex, -1) << "no hero is picked for the player";
}

TEST_F(SummonMenuTest, BackTakesBackTheHeroThenTheClassThenNothing) {
  auto s = open();
  auto m = s->charMenu();
  // Here the class is chosen by tab number without a name; the other tests pass the name without a
  // number. Both forms end with the archers shown.
  m->onSelectClass(std::nullopt, archers(m), true);
  m->onSelectCharacter(1);
  EXPECT_EQ(m->_selectedIndex, 1);
  EXPECT_TRUE(m->_selecter->visible);
  EXPECT_EQ(m->_selectedCharHandle, "bow2");
  EXPECT_TRUE(m->onBack());
  EXPECT_EQ(m->_selectedIndex, -1);
  EXPECT_TRUE(button(m, 0)->visible) << "the class is still shown";
  EXPECT_TRUE(m->_txtCharClass->visible) << "and headed by its name and cost";
  EXPECT_EQ(m->_txtCharClass->text, "ARCHERS");
  EXPECT_TRUE(m->_txtPsiCost->visible);
  EXPECT_TRUE(m->onBack());
  EXPECT_FALSE(button(m, 0)->visible);
  EXPECT_FALSE(m->_txtCharClass->visible) << "no class, no header";
  EXPECT_FALSE(m->_txtPsiCost->visible);
  EXPECT_EQ(m->_charTabMenu->get_selected_tab(), -1);
  EXPECT_FALSE(m->onBack());
  // Dropping the hero sends a notice with null data, while dropping the class sends none, so three
  // calls of onBack() add just one entry.
  EXPECT_EQ(names(s->seen), (std::vector<std::string>{"select_character:bow2", "select_character:none"}));
}

TEST_F(SummonMenuTest, TheCostShowsZeroAndHidesWhenNegative) {
  auto m = open()->charMenu();
  // Zero is a real price and stays on show; a negative number is the way to say that there is no
  // cost to display.
  m->showCost(0);
  EXPECT_TRUE(m->_txtPsiCost->visible);
  EXPECT_EQ(m->_txtPsiCost->text, "Psi: 0");
  m->showCost(-1);
  EXPECT_FALSE(m->_txtPsiCost->visible);
}

// Slot 0 holds bow1 on the field, slot 2 the absent bow3 and slot 5 nobody. The first click
// becomes select_defender and leaves _selectedIndex at -1, as no hero was selected for summoning;
// the other two clicks send nothing.
TEST_F(SummonMenuTest, AHeroOnTheFieldSelectsItsDefenderAndAnAbsentOneNothing) {
  auto s = open();
  auto m = s->charMenu();
  bow1->set_onField(true);
  bow3->set_absent(true);
  m->onSelectClass("archer", std::nullopt, true);
  m->onSelectCharacter(0);
  m->onSelectCharacter(2);
  m->onSelectCharacter(5);
  EXPECT_EQ(names(s->seen), (std::vector<std::string>{"select_defender:bow1"}));
  EXPECT_EQ(m->_selectedIndex, -1);
}

// The selected hero is what the preview falls back to: pointing at slot 2 shows Tamsin instead of
// Maren, and leaving slot 2 brings Maren back and does not hide the card. show(true) then clears
// the card and the selecter together.
TEST_F(SummonMenuTest, ThePreviewFollowsThePointerAndReturnsToTheSelectedHero) {
  auto m = open()->charMenu();
  m->onSelectClass("archer", std::nullopt, true);
  m->onSelectCharacter(1);
  auto preview = m->characterPreview();
  ASSERT_TRUE(preview);
  step(2);
  EXPECT_TRUE(preview->visible);
  // The card's lines are 20 pixels or less in the sample layout: names in capitals.
  ASSERT_TRUE(preview->_bodyBold);
  EXPECT_EQ(preview->txt_name->text, "MAREN");
  m->onPreviewCharacter(2);
  EXPECT_EQ(preview->txt_name->text, "TAMSIN");
  m->onOutPreviewCharacter(2);
  EXPECT_TRUE(preview->visible);
  EXPECT_EQ(preview->txt_name->text, "MAREN");
  m->onOutPreviewCharacter(1);
  EXPECT_TRUE(preview->visible) << "leaving the selected hero's button keeps its preview";
  m->show(true);
  EXPECT_FALSE(preview->visible);
  EXPECT_FALSE(m->_selecter->visible);
}

// --- input paths ---

TEST_F(SummonMenuTest, TheCharacterHotKeySelectsTheThirdArcher) {
  auto s = open();
  auto m = s->charMenu();
  m->onSelectClass("archer", std::nullopt, true);
  // Key down and key up fall into separate frames, so the game can see a press and then a release.
  key("keyDown", 'C', 'c');
  step();
  key("keyUp", 'C', 'c');
  step();
  // The whole list is compared, so a press handled twice would show up as a second entry.
  EXPECT_EQ(names(s->seen), (std::vector<std::string>{"select_character:bow3"}));
  EXPECT_EQ(m->_selectedIndex, 2);
}

TEST_F(SummonMenuTest, APadPressWithTheCursorOnTheThirdButtonSelectsTheThirdArcher) {
  auto s = open();
  auto m = s->charMenu();
  m->onSelectClass("archer", std::nullopt, true);
  step();
  // The pad is handed the fixture's step() as a callback, which lets it run frames of the game
  // itself.
  ScriptedPad pad([this] { step(); });
  step();
  ASSERT_TRUE(s->cursor);
  // The cursor is put straight on the third button, so the test depends on the A button alone and
  // not on a walk across the menu.
  s->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::GAMEPAD_DPAD);
  ASSERT_TRUE(s->cursor->jumpTo(button(m, 2)));
  using kite::input::gamepad::id::XInputID;
  pad.press(XInputID::A, 2, 2);
  pad.unplug();
  EXPECT_EQ(names(s->seen), (std::vector<std::string>{"select_character:bow3"}));
}

}  // namespace
}  // namespace com::corvanta::vexil::test
