// The party screen as its gems and equipment panel need it: group requests, gems from the
// layout's templates, selection, the tutorial trigger of a level gained, equipping on arrival
// and the keyboard and gamepad cursor paths.
#include "vexil/screens/State_Party.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadManager.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/GemFixture.h"
#include "vexil/HandTestUtil.h"
#include "vexil/PixelCount.h"
#include "vexil/WindowSizes.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/ui/UI_RewardsMenu.h"
#include "vexil/ui/UI_SkillOrb.h"
#include "vexil/ui/UI_SkillsMenu.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

class State_PartyTest : public testing::KeeperKnightBerserkerFixture {
 protected:
  static Ref<RewardParameters> won() {
    return make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true, false,
                                  10.0, 5.0, nullptr);
  }
};

TEST_F(State_PartyTest, GroupRequestsMakeThePanelsAndNothingElseIsAnswered) {
  party = openParty();
  struct Case {
    std::string name, data, kind;
  };
  for (const Case& c : {Case{"ui_get_group:", "equip", "equip"}, {"ui_get_group:", "rewards", "rewards"},
                        {"ui_get_group:", "skills", "skills"}, {"ui_get_group:", "inventory", "group"},
                        {"ui_get:", "equip", "none"}, {"x ui_get_group:", "equip", "none"}}) {
    SCOPED_TRACE(c.name + c.data);
    auto answer = party->getRequest(c.name, nullptr, Dynamic(c.data));
    auto object = answer.asObject();
    if (c.kind == "none") {
      EXPECT_FALSE(object);
      continue;
    }
    ASSERT_TRUE(object);
    if (c.kind == "equip") {
      EXPECT_EQ(object, party->_equipMenu);
    }
    if (c.kind == "rewards") {
      EXPECT_EQ(object, party->_rewardsMenu);
    }
    if (c.kind == "skills") {
      EXPECT_EQ(object, party->_skillsMenu);
    }
    if (c.kind == "group") {
      EXPECT_TRUE(vellum::core::cast<kite::addons::ui::KtUIGroup>(object));
      EXPECT_FALSE(vellum::core::cast<CustomUIGroup>(object));
    }
  }
}

TEST_F(State_PartyTest, TheLayoutsGroupsAreThePanelsAndEveryMemberHasAGem) {
  party = openParty();
  ASSERT_TRUE(party->_equipMenu);
  ASSERT_TRUE(party->_rewardsMenu);
  EXPECT_EQ(party->_ui->getGroup("equip"), party->_equipMenu);
  EXPECT_EQ(party->_ui->get_currMode(), "skills");
  EXPECT_FALSE(party->_equipMenu->visible);
  // The protected hero's gem, then six places on each class panel (knights, berserkers).
  ASSERT_EQ(party->gems.size(), 13u);
  EXPECT_EQ(party->gems[0]->char_, hero) << "the protected hero's gem first";
  EXPECT_GT(party->gems[1]->btn->y, party->gems[0]->btn->y);
  EXPECT_EQ(party->gems[1]->txt_name->text, "Sir K");
}

// After a battle the opening frame leaves the panels hidden behind the rewards (equipment,
// skills, the hero's card) to the frame after it, still hidden, and the skills tree to the one
// after that: then built for the protected hero, its orbs are on the cursor's list, the cursor on
// the widget it was on, and skills mode shows the tree a build there makes.
TEST_F(State_PartyTest, AfterABattleTheHiddenPanelsAndTreeAreBuiltInTheFramesAfterTheOpening) {
  // How often the cursor lists each orb of a tree built in the opening (skills mode, the
  // protected hero's tree): the build after it lists them as often.
  const auto listings = [](const State_Party& screen) {
    std::vector<std::ptrdiff_t> n;
    const auto& list = *screen.cursor->_widgets;
    for (const auto& orb : screen._skillsMenu->orbs)
      n.push_back(std::count(list.begin(), list.end(),
                             std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(orb->btn)));
    return n;
  };
  const auto atOnce = listings(*openParty());
  party = make<State_Party>(enums::GameState::Transition, won());
  kite::KtG::switchState(party);
  pointer.step();
  ASSERT_EQ(kite::KtG::get_state(), party);
  ASSERT_EQ(party->_ui->get_currMode(), "rewards");
  const auto& menu = party->_skillsMenu;
  ASSERT_TRUE(menu && party->cursor);
  EXPECT_TRUE(menu->orbs.empty()) << "built in the opening frame";
  EXPECT_TRUE(party->_ui->hasLater()) << "the panels under the rewards built in the opening";
  EXPECT_FALSE(party->_ui->getGroup("skills")->visible);
  const auto& list = *party->cursor->_widgets;
  const auto on = list.at(static_cast<size_t>(party->cursor->location));
  const bool shown = party->cursor->visible;
  pointer.step();
  EXPECT_FALSE(party->_ui->hasLater());
  EXPECT_TRUE(menu->orbs.empty()) << "the tree built with the panels";
  for (const char* id : {"respec", "equip_row1", "selected_character_name"}) {
    auto w = party->_ui->getAsset(id);
    ASSERT_TRUE(w) << id;
    EXPECT_FALSE(w->visible) << id << " shows over the rewards";
  }
  pointer.step();
  ASSERT_FALSE(menu->orbs.empty());
  EXPECT_FALSE(menu->visible);
  EXPECT_EQ(menu->char_, hero);
  for (const auto& orb : menu->orbs)
    EXPECT_NE(std::find(list.begin(), list.end(),
                        std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(orb->btn)),
              list.end())
        << "an orb off the cursor's list";
  EXPECT_EQ(list.at(static_cast<size_t>(party->cursor->location)), on);
  EXPECT_EQ(listings(*party), atOnce);
  EXPECT_EQ(party->cursor->visible, shown);
  std::vector<std::pair<double, double>> at;
  for (const auto& orb : menu->orbs) at.emplace_back(orb->btn->x, orb->btn->y);
  party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("skills")}));
  ASSERT_EQ(party->_ui->get_currMode(), "skills");
  EXPECT_TRUE(menu->visible);
  menu->refresh(hero);
  std::vector<std::pair<double, double>> again;
  for (const auto& orb : menu->orbs) again.emplace_back(orb->btn->x, orb->btn->y);
  EXPECT_EQ(at, again);
}

// The hand lists each widget once, however the screen opens (from the map, after a battle, on
// the skills page) and whichever hero's tree the gems show: a tree's orbs listed again with the
// layout's widgets took two Tabs each.
TEST_F(State_PartyTest, TheHandListsEachWidgetOnceWhateverOpensItAndWhicheverTreeShows) {
  const auto twice = [&] { return testing::listedTwice(*party->cursor); };
  struct Opening {
    const char* name;
    enums::GameState from;
    const char* mode;
    bool won;
  };
  for (const Opening& o :
       {Opening{"from the map", enums::GameState::Overworld, "", false},
        Opening{"on the skills page", enums::GameState::Overworld, "skills", false},
        Opening{"after a battle", enums::GameState::Transition, "", true}}) {
    SCOPED_TRACE(o.name);
    party = openParty(o.from, o.mode, nullptr, o.won ? won() : nullptr);
    ASSERT_TRUE(party->cursor);
    EXPECT_EQ(twice(), "") << "opened";
    for (int k = 0; k < 8; ++k) pointer.step();
    EXPECT_EQ(twice(), "") << "its panels built";
    for (size_t g = 0; g < party->gems.size(); ++g) {
      SCOPED_TRACE(g);
      party->gems[g]->onClick();
      for (int k = 0; k < 3; ++k) pointer.step();
      EXPECT_EQ(twice(), "") << "a hero chosen";
      party->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({std::string("skills")}));
      pointer.step();
      EXPECT_EQ(twice(), "") << "the skills shown";
    }
  }
}

// Wanted in the opening frame (a hero's gem clicked), the panels and the tree are built then
// for that hero, and the frame after does not build the protected hero's over it.
TEST_F(State_PartyTest, AHeroChosenInTheOpeningFrameHasItsTreeThenAndKeepsIt) {
  openParty();
  party = make<State_Party>(enums::GameState::Transition, won());
  kite::KtG::switchState(party);
  pointer.step();
  ASSERT_TRUE(party->_skillsMenu && party->_skillsMenu->orbs.empty());
  ASSERT_TRUE(party->_ui->hasLater());
  party->gems[1]->onClick();
  ASSERT_EQ(party->_selected_char, k);
  EXPECT_FALSE(party->_ui->hasLater()) << "the panels built for the click";
  auto name = vellum::core::cast<kite::addons::ui::KtUIText>(
      party->_ui->getAsset("selected_character_name"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text, kite::addons::ui::U::FU(k->get_name())) << "the card shows the chosen hero";
  EXPECT_TRUE(name->visible);
  EXPECT_EQ(party->_ui->get_currMode(), "skills");
  EXPECT_TRUE(party->_skillsMenu->visible);
  EXPECT_EQ(party->_skillsMenu->char_, k);
  ASSERT_FALSE(party->_skillsMenu->orbs.empty());
  const auto orbs = party->_skillsMenu->orbs;
  pointer.step();
  EXPECT_EQ(party->_skillsMenu->char_, k);
  EXPECT_EQ(party->_skillsMenu->orbs, orbs);
}

using State_PartySizeTest = testing::AtWindowSize<State_PartyTest>;

// At every window size the panels built after a battle's opening stand where its load would
// have put them, on whole pixels, as the load's widgets are rounded as it finishes: built later,
// they stood at the fractions of the layout's points (letters a pixel lower from 1280x720 on).
TEST_P(State_PartySizeTest, ThePanelsBuiltAfterTheOpeningStandOnWholePixels) {
  openParty();
  party = make<State_Party>(enums::GameState::Transition, won());
  kite::KtG::switchState(party);
  pointer.step();
  ASSERT_TRUE(party->_ui->hasLater());
  pointer.step();
  ASSERT_FALSE(party->_ui->hasLater());
  for (const char* group : {"equip", "skills", "character"})
    for (const auto& m : *party->_ui->getGroup(group)->get_members()) {
      if (!m) continue;
      auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(m.get());
      SCOPED_TRACE(std::string(group) + "/" + (w ? w->get_name().value_or("?") : "?"));
      EXPECT_EQ(m->x, std::round(m->x));
      EXPECT_EQ(m->y, std::round(m->y));
    }
}

// The party's cards of heroes without colours of their own wear their skins' colours from the
// files at every size: the keeper's robe (0x3C9A3A) and the generic berserker's cloak and paint
// (0x6A6A60, 0x404040). Their layer art is pure white: a white pixel is a layer untinted.
TEST_P(State_PartySizeTest, TheCardsOfHeroesWithoutColoursWearTheirSkins) {
  party = openParty();
  kite::KtG::mouse->set_visible(false);
  // The points bubble, white, stands over a card's corner.
  for (const auto& g : party->gems)
    if (g && g->tiny_speech) g->tiny_speech->set_visible(false);
  pointer.step();
  auto shot = make<vellum::display::BitmapData>(stageWidth, stageHeight, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
  const std::pair<Ref<Character>, std::vector<uint32_t>> wearers[] = {
      {hero, {0x3C9A3A}}, {b, {0x6A6A60, 0x404040}}};
  for (const auto& [who, colours] : wearers) {
    Ref<LevelUpGem> gem;
    for (const auto& g : party->gems)
      if (g && g->char_ == who) gem = g;
    ASSERT_TRUE(gem && gem->icon) << who->get_name();
    auto& icon = *gem->icon;
    const int32_t x0 = int32_t(std::floor(cx + icon.x - icon.offset->x)),
                  y0 = int32_t(std::floor(icon.y - icon.offset->y));
    const int32_t x1 = x0 + int32_t(std::ceil(icon.get_width())) - 1,
                  y1 = y0 + int32_t(std::ceil(icon.get_height())) - 1;
    auto count = [&](uint32_t rgb) { return testing::pixelsOf(*shot, rgb, x0, y0, x1, y1); };
    for (uint32_t c : colours) EXPECT_GT(count(c), 0) << who->get_name() << std::hex << " " << c;
    EXPECT_EQ(count(0xFFFFFF), 0) << who->get_name() << ": white layer pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, State_PartySizeTest,
                         ::testing::ValuesIn(testing::WINDOW_SIZES), testing::windowSizeName);

TEST_F(State_PartyTest, ClickingAGemSelectsItAndFramesIt) {
  party = openParty();
  auto gem = party->gems[1];
  gem->onClick();
  EXPECT_EQ(party->_selected_char, k);
  EXPECT_EQ(party->_selectedGem, gem);
  EXPECT_TRUE(party->clickedSomethingNotEmpty);
  ASSERT_TRUE(party->_selecter);
  EXPECT_TRUE(party->_selecter->visible);
  EXPECT_TRUE(gem->hasThis(party->_selecter));
  auto other = party->gems[7];  // the first berserker place
  ASSERT_EQ(other->char_, b);
  other->onClick();
  EXPECT_FALSE(gem->hasThis(party->_selecter));
  EXPECT_EQ(party->_selected_char, b);
  // Another gem's frame sits centred on its button.
  const auto& btn = other->btn;
  EXPECT_NEAR(party->_selecter->x + party->_selecter->get_width() / 2, btn->x + btn->get_width() / 2, 1);
}

TEST_F(State_PartyTest, ALevelGainedQueuesTheLevelUpTutorialTrigger) {
  party = openParty();
  auto gem = party->gems[1];
  gem->animate(5, std::make_shared<std::vector<double>>(std::vector<double>{1, 100}), 0, 120);
  pointer.step();
  ASSERT_FALSE(party->list_delayed_tuts.empty());
  const auto& t = party->list_delayed_tuts.back();
  EXPECT_EQ(t.trigger, "level_up");
  EXPECT_EQ(t.values, (std::vector<std::string>{"knight", "6", "false", "false"}));
  EXPECT_LE(t.delay, 0.1);
  EXPECT_GT(t.delay, 0.05);
}

TEST_F(State_PartyTest, ATownItemOpensEquipModeOnTheFirstHeroWithAFittingSlot) {
  party = openParty(enums::GameState::Town, "",
                    Dynamic::array({std::string("weapon"), std::string("sword")}));
  EXPECT_EQ(party->_ui->get_currMode(), "equip");
  EXPECT_EQ(party->_selected_char, k);
  EXPECT_TRUE(party->_equipMenu->visible);
  auto none = openParty(enums::GameState::Town, "",
                        Dynamic::array({std::string("weapon"), std::string("bow")}));
  EXPECT_EQ(none->_ui->get_currMode(), "skills");
  EXPECT_EQ(none->_selected_char, hero) << "the protected hero's gem is selected at setup";
}

TEST_F(State_PartyTest, TheKeyboardCursorPressingARowTwiceEquipsIt) {
  auto e = hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "sword", 2));
  party = openParty();
  party->selectChar(k);
  party->enterEquipMode();
  ASSERT_TRUE(party->cursor);
  // Enter clicks (the screen's module leaves the click to its actions).
  party->cursor->setDefaultKeys(kite::addons::ui::KtUICursor::KEYS_TAB);
  pointer.step();  // the cursor has taken the mouse's place; it stays while the mouse does
  auto row = party->_equipMenu->rows[0]->row;
  ASSERT_TRUE(party->cursor->jumpTo(row));
  pointer.press(kite::input::keyboard::KtKey::ENTER);
  EXPECT_EQ(party->_equipMenu->selectedItem, e);
  EXPECT_EQ(e->owner, "");
  pointer.press(kite::input::keyboard::KtKey::ENTER);
  EXPECT_EQ(e->owner, "knight_k");
}

TEST_F(State_PartyTest, AGamepadCursorPressOnTheShowWornBoxRebuildsTheList) {
  auto e = hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "sword", 2));
  hub->party_data->equipItem(b, e, 0);
  party = openParty();
  party->selectChar(k);
  party->enterEquipMode();
  auto menu = party->_equipMenu;
  EXPECT_TRUE(menu->availableItems->empty());
  auto device = plugPad(party);
  ASSERT_TRUE(party->cursor->jumpTo(menu->chkEquipped));
  pressPadA(device);
  EXPECT_TRUE(menu->chkEquipped->checked);
  ASSERT_EQ(menu->availableItems->size(), 1u);
  EXPECT_EQ(menu->rows[0]->ownerTxt->text, "sir b");
  vellum::ui::GameInput::removeDevice(device);
}

}  // namespace
}  // namespace com::corvanta::vexil
