// The accessibility page over the title: greyed without a game; with one, the party's four
// settings shown, defaults, a cancel giving the party back its values, and a close writing only
// what the player changed.
#include "vexil/ui/Popup_Options_SubMenu_Accessibility.h"

#include <gtest/gtest.h>

#include <functional>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUINumericStepper.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/StartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/AchievementChecker.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Title.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using kite::addons::ui::KtUICheckBox;
using kite::addons::ui::KtUINumericStepper;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class AccessibilityTest : public testing::StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    ASSERT_GE(startAtTitle(), 0);
    step();
  }
  // A loaded game whose party holds these values; with a companion, a second visible member.
  Ref<PartyData> loadGame(double xp, double gold, double fail, bool hero, bool companion) {
    Main::activeSaveSlot = 1;
    auto party = make<PartyData>();
    party->xpMult = xp;
    party->goldMult = gold;
    party->failPenalty = fail;
    party->heroMode = hero;
    if (companion) party->addCharacter(make<Character>("berserker", "ox", "Oxley"));
    OmniData::OMNI->party_data = party;
    return party;
  }
  Ref<Popup_Options_SubMenu_Accessibility> openPage() {
    Main::openStateOptions(enums::GameState::Title);
    step();
    step();
    auto options = cast<State_Options>(KtG::get_state()->subState);
    if (!options) return nullptr;
    options->getEvent("click_button", nullptr, Dynamic(),
                      Dynamic::array({"access", "class=Popup_Options_SubMenu_Accessibility"}));
    step();
    step();
    return cast<Popup_Options_SubMenu_Accessibility>(options->subState);
  }
  static void click(const Ref<Popup_Options_SubMenu_Accessibility>& page, const char* what) {
    page->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({what}));
  }
  template <typename T>
  static Ref<T> widget(const Ref<Popup_Options_SubMenu_Accessibility>& page, const char* id) {
    return cast<T>(page->_ui->getAsset(id, true));
  }
  static bool achieved(const char* id) {
    auto record = OmniData::OMNI->achievementChecker->getAchievement(id);
    return record && record->achieved;
  }
};

// Without a game the eight widgets are greyed and inactive, the tooltips are there all the
// same, and closing writes no party.
TEST_F(AccessibilityTest, WithoutAGameTheWidgetsAreGreyedAndNothingIsWritten) {
  auto party = OmniData::OMNI->party_data;
  const double xp = party ? party->xpMult : 0;
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(achieved("MENU_ACCESS"));
  for (const char* id : {"xp", "gold", "fail"}) {
    auto s = widget<KtUINumericStepper>(page, id);
    ASSERT_NE(s, nullptr) << id;
    EXPECT_FALSE(s->active) << id;
    EXPECT_EQ(s->color & 0xFFFFFFu, Popup_Options_SubMenu_Accessibility::GREY & 0xFFFFFFu) << id;
    EXPECT_EQ(static_cast<uint32_t>(s->text_field->borderColor), Popup_Options_SubMenu_Accessibility::GREY_BORDER) << id;
    EXPECT_EQ(*s->button_plus->up_color, Popup_Options_SubMenu_Accessibility::GREY) << id;
  }
  for (const char* id : {"title_xp", "title_gold", "title_fail", "title_hero_mode"})
    EXPECT_EQ(static_cast<uint32_t>(widget<KtUIText>(page, id)->borderColor),
              Popup_Options_SubMenu_Accessibility::GREY_BORDER)
        << id;
  EXPECT_FALSE(widget<KtUICheckBox>(page, "hero_mode")->active);
  EXPECT_TRUE(widget<KtUICheckBox>(page, "hero_mode")->visible);
  for (const char* id : {"xp", "gold", "fail", "hero_mode"})
    EXPECT_GE(page->tooltips->findThing(page->_ui->getAsset(id, true)), 0) << id;
  click(page, "defaults");
  click(page, "close");
  step();
  if (party) {
    EXPECT_EQ(party->xpMult, xp);
  }
}

// With a game: the party's values are shown; hero mode is hidden beside a companion; "defaults"
// changes the widgets only, and the party takes them on close; "default" does nothing.
TEST_F(AccessibilityTest, DefaultsReachThePartyOnClose) {
  auto party = loadGame(2, 1.5, -0.8, true, true);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(widget<KtUINumericStepper>(page, "xp")->value, 2);
  EXPECT_EQ(widget<KtUINumericStepper>(page, "fail")->value, -0.8);
  EXPECT_FALSE(widget<KtUICheckBox>(page, "hero_mode")->visible) << "a second visible member";
  EXPECT_FALSE(widget<KtUIText>(page, "title_hero_mode")->visible);
  EXPECT_TRUE(widget<KtUINumericStepper>(page, "xp")->active);
  click(page, "default");
  EXPECT_EQ(widget<KtUINumericStepper>(page, "xp")->value, 2) << "without the s: nothing";
  click(page, "defaults");
  EXPECT_EQ(widget<KtUINumericStepper>(page, "gold")->value, 1);
  EXPECT_EQ(widget<KtUINumericStepper>(page, "fail")->value, -0.5);
  EXPECT_FALSE(widget<KtUICheckBox>(page, "hero_mode")->checked);
  EXPECT_EQ(party->xpMult, 2) << "until the page closes";
  click(page, "close");
  step();
  EXPECT_EQ(party->xpMult, 1);
  EXPECT_EQ(party->goldMult, 1);
  EXPECT_EQ(party->failPenalty, -0.5);
  EXPECT_FALSE(party->heroMode);
}

// A cancel gives the party the four values it had when the page opened; a close after only
// opening keeps a value beyond a stepper's bounds; the page unlocks its achievement with a game.
TEST_F(AccessibilityTest, CancelRestoresAndAnUntouchedCloseKeepsThePartysValues) {
  struct Case {
    const char* how;
    bool changeFirst;
  };
  for (const Case c : {Case{"cancel", true}, Case{"close", false}}) {
    auto party = loadGame(5, 0.1, -0.8, true, false);  // 5 and 0.1 lie beyond the steppers
    auto page = openPage();
    ASSERT_NE(page, nullptr) << c.how;
    EXPECT_TRUE(achieved("MENU_ACCESS"));
    EXPECT_TRUE(widget<KtUICheckBox>(page, "hero_mode")->visible) << "the hero alone";
    EXPECT_EQ(widget<KtUINumericStepper>(page, "xp")->value, 3) << "shown clamped";
    if (c.changeFirst) {
      click(page, "defaults");
      widget<KtUICheckBox>(page, "hero_mode")->set_checked(false);
    }
    click(page, c.how);
    step();
    EXPECT_EQ(party->xpMult, 5) << c.how;
    EXPECT_EQ(party->goldMult, 0.1) << c.how;
    EXPECT_EQ(party->failPenalty, -0.8) << c.how;
    EXPECT_TRUE(party->heroMode) << c.how;
    KtG::get_state()->closeSubState();
    step();
  }
}

// The keyboard's cursor keys bring the pointer onto "defaults" and Enter presses it, as a
// player without a mouse would: the widgets show the defaults and the close writes them.
TEST_F(AccessibilityTest, TheKeyboardCursorPressesDefaults) {
  auto party = loadGame(2, 1.5, -0.8, false, false);
  auto page = openPage();
  ASSERT_NE(page, nullptr);
  auto button = page->_ui->getAsset("btn_defaults", true);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VEXILState::virtualMouse);
  ASSERT_TRUE(steerOnto(*button, 30, 6));
  EXPECT_EQ(widget<KtUINumericStepper>(page, "xp")->value, 2);
  key("keyDown", 13);
  step();
  key("keyUp", 13);
  step();
  step();
  EXPECT_EQ(widget<KtUINumericStepper>(page, "xp")->value, 1);
  EXPECT_EQ(widget<KtUINumericStepper>(page, "gold")->value, 1);
  EXPECT_EQ(widget<KtUINumericStepper>(page, "fail")->value, -0.5);
  EXPECT_EQ(party->xpMult, 2) << "the party changes on close only";
  click(page, "close");
  step();
  EXPECT_EQ(party->xpMult, 1);
  EXPECT_EQ(party->failPenalty, -0.5);
}

// A layout without the widgets is skipped without a fault.
TEST_F(AccessibilityTest, AMissingWidgetIsSkipped) {
  auto party = loadGame(2, 2, -0.5, false, false);
  auto page = make<Popup_Options_SubMenu_Accessibility>("audio", nullptr, nullptr);
  KtG::get_state()->openSubState(page);
  step();
  step();
  ASSERT_NE(page->_ui, nullptr);
  EXPECT_EQ(page->_ui->getAsset("xp", true), nullptr);
  click(page, "defaults");
  click(page, "close");
  step();
  EXPECT_EQ(party->xpMult, 2);
}

}  // namespace
}  // namespace com::corvanta::vexil
