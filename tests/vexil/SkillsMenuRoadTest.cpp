// The skills menu over the game's data on a screen of a headless application: a real SDL mouse
// and a pad's cursor-driven mouse each select and describe an orb and spend a point on it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "../../tools/display-demo/ScriptedMouse.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtMultiGamepad.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/ui/GameInput.h"
#include "vexil/AppRoadFixture.h"
#include "vexil/SkillsMenuWidgets.h"
#include "vexil/app/VEXILState.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/screens/DataCheck.h"
#include "vexil/screens/State_Init.h"
#include "vexil/ui/ISkillsMenuOwner.h"
#include "vexil/ui/UI_SkillOrb.h"
#include "vexil/ui/UI_SkillsMenu.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;

class SkillsMenuRoadTest : public testing::AppRoadFixture, public ISkillsMenuOwner {
 protected:
  SkillsMenuRoadTest() {
    windowWidth = 800;
    windowHeight = 600;
  }
  void SetUp() override {
    AppRoadFixture::SetUp();
    useGameData();
    if (!hub->party_data) hub->party_data = make<PartyData>();
  }
  void TearDown() override {
    if (menu) menu->destroy();
    menu = nullptr;
    hero = nullptr;
    screen = nullptr;
    AppRoadFixture::TearDown();
  }
  // A berserker of level 5 with two points: "cleave" (learned) opens "thick skin" at 2 points.
  void openScreen() {
    screen = make<VEXILState>();
    screen->_xml_id = "ui/sample_screen";
    KtG::switchState(screen);
    pump(2);
  }
  void openMenu() {
    if (!screen) openScreen();
    hero = make<Character>("berserker", "ox", "Brannoc", 0.0, 5);
    hero->skill_points = 2;
    hero->backupSkills();
    menu = make<UI_SkillsMenu>();
    testing::addSkillsMenuWidgets(*menu);
    menu->start(this);
    screen->add(menu);
    menu->refresh(hero);
    pump(2);
  }
  Ref<OrbNode> orb(const std::string& name) {
    for (const auto& o : menu->orbs)
      if (o->skill->name == name) return o;
    ADD_FAILURE() << "no orb " << name;
    return nullptr;
  }
  static int cx(const Ref<OrbNode>& o) { return static_cast<int>(o->bounds.x + o->bounds.width / 2); }
  static int cy(const Ref<OrbNode>& o) {
    return static_cast<int>(o->bounds.y + o->bounds.height / 2);
  }

  void refreshCharacter() override { ++refreshes; }
  void tutTrigger(const std::string&, const std::vector<std::string>&) override {}
  Ref<kite::KtObject> getScreen() override { return testing::screen800x600(); }

  Ref<VEXILState> screen;
  Ref<Character> hero;
  Ref<UI_SkillsMenu> menu;
  int refreshes = 0;
};

TEST_F(SkillsMenuRoadTest, AnSdlMouseOverAnOrbDescribesItAndItsClickSpendsAPoint) {
  openMenu();
  auto cleave = orb("cleave");
  ASSERT_TRUE(cleave);
  displayDemo::pushMouse(SDL_MOUSEMOTION, cx(cleave), cy(cleave));
  pump(2);
  EXPECT_EQ(menu->orbUnderMouse, cleave);
  EXPECT_TRUE(cleave->btn->selected);
  EXPECT_EQ(menu->txt_skill_name->text, "CLEAVE");
  EXPECT_TRUE(menu->txt_skill_name->visible);
  displayDemo::pushMouse(SDL_MOUSEBUTTONDOWN, cx(cleave), cy(cleave));
  pump(2);
  EXPECT_EQ(hero->getSkillLevel("attack", "cleave"), 2);
  EXPECT_EQ(hero->skill_points, 1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(menu->btn_undo->visible);
  EXPECT_EQ(menu->orbUnderMouse, orb("cleave")) << "the next frame finds the rebuilt orb";
  displayDemo::pushMouse(SDL_MOUSEBUTTONUP, cx(cleave), cy(cleave));
  pump(2);
  EXPECT_EQ(hero->skill_points, 1) << "one press, one point";
}

// The party screen draws (and updates) its cursor after its layout's groups; a screen may
// also hold a menu added after its cursor. Either way one press spends one point.
class SkillsMenuPadTest : public SkillsMenuRoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SkillsMenuPadTest, APadsCursorDrivenMouseOnAnOrbDescribesItAndItsPressSpendsAPoint) {
  const bool menuFirst = GetParam();
  openScreen();
  displayDemo::pushMouse(SDL_MOUSEMOTION, 20, 20);
  pump(2);
  auto [device, pad] = plugPad();
  ASSERT_TRUE(pad);
  auto cursor = screen->cursor;
  ASSERT_TRUE(cursor);
  using kite::input::gamepad::id::XInputID;
  // A first tap makes the screen adopt the pad; then A becomes the cursor's click.
  device->setControlValue(XInputID::A, 1);
  pump(2);
  device->setControlValue(XInputID::A, 0);
  pump(2);
  cursor->keysClick->push_back(make<kite::addons::ui::KtMultiGamepad>(
      pad, kite::input::gamepad::KtGamepadInputID::A));
  openMenu();
  if (menuFirst) {
    screen->remove(cursor, true);
    screen->add(cursor);
  }
  ASSERT_FALSE(menu->orbUnderMouse);
  auto cleave = orb("cleave");
  ASSERT_TRUE(cleave);
  ASSERT_TRUE(cursor->jumpTo(cleave->btn)) << "the orbs joined the screen's cursor";
  device->setControlValue(XInputID::A, 1);
  pump(3);
  EXPECT_EQ(hero->getSkillLevel("attack", "cleave"), 2);
  EXPECT_EQ(hero->skill_points, 1);
  EXPECT_EQ(menu->orbUnderMouse, orb("cleave")) << "held on the orb, it is described";
  EXPECT_EQ(menu->txt_skill_name->text, "CLEAVE");
  device->setControlValue(XInputID::A, 0);
  pump(3);
  EXPECT_EQ(hero->skill_points, 1) << "one press, one point";
  // The pointer went back to the hardware mouse, off the tree; the hand still shows on the
  // rebuilt orb, which is the one read.
  EXPECT_EQ(menu->orbUnderMouse, orb("cleave"));
  // The rebuilt tree's orbs stand in the cursor's list in place of the old ones.
  EXPECT_FALSE(cursor->jumpTo(cleave->btn));
  ASSERT_TRUE(cursor->jumpTo(orb("cleave")->btn));
  device->setControlValue(XInputID::A, 1);
  pump(3);
  device->setControlValue(XInputID::A, 0);
  pump(3);
  EXPECT_EQ(hero->getSkillLevel("attack", "cleave"), 3);
  EXPECT_EQ(hero->skill_points, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, SkillsMenuPadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "MenuBeforeCursor" : "MenuAfterCursor");
                         });

TEST_F(SkillsMenuRoadTest, ALockedSkillsSentenceNamesItsRequirement) {
  openMenu();
  auto skin = orb("thick skin");
  ASSERT_TRUE(skin);
  EXPECT_FALSE(skin->unlocked) << "it needs 2 points in cleave";
  EXPECT_EQ(menu->getRequiresText(skin), "Needs level 3 and 2 points in Cleave.");
  // A requirement that names no skill of the tree shows as the data writes it.
  skin->skill->reqSkill = "war cry";
  skin->skill->reqSkillLvl = 1;
  menu->refresh(hero);
  EXPECT_EQ(menu->getRequiresText(orb("thick skin")), "Needs level 3 and a point in war cry.");
}

// The keeper's spells come with the story: of her points the menu counts only those her
// learned skills and the traits open to her can still take (zap's second level and Calm's two
// at level 4; not Surge, not learned), a berserker's all of them.
TEST_F(SkillsMenuRoadTest, TheKeepersPointsCountOnlyWhatHerLearnedSkillsCanTake) {
  openMenu();
  EXPECT_EQ(hero->get_spendablePoints(), 2);
  EXPECT_EQ(menu->txt_skill_points->text, "Skills (2)");
  auto keeper = make<Character>("mcguffin", "keeper", "Wren", 0.0, 4);
  keeper->incrementSkillLevel("attack", "zap");
  keeper->skill_points = 4;
  EXPECT_EQ(keeper->get_spendablePoints(), 3) << "zap at 1 of 2 takes one, Calm two";
  menu->refresh(keeper);
  EXPECT_EQ(menu->txt_skill_points->text, "Skills (3)");
  keeper->incrementSkillLevel("attack", "zap");
  keeper->incrementSkillLevel("passive", "calm");
  keeper->incrementSkillLevel("passive", "calm");
  EXPECT_EQ(keeper->skill_points, 1);
  EXPECT_EQ(keeper->get_spendablePoints(), 0) << "Resolve waits for level 5";
  menu->refresh(keeper);
  EXPECT_EQ(menu->txt_skill_points->text, "Skills");
  menu->updateSkillDescription();
  EXPECT_EQ(menu->txt_skill_status->text, "No skill points left.");
}

}  // namespace
}  // namespace com::corvanta::vexil
