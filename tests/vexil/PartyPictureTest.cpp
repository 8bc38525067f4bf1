// The party screen, headless, against its reference pictures: three gems (points, gold after a
// level, dark) and the equipment panel with five rows; the rewards panel after a won battle;
// skills mode with a hero selected.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "kite/KtGame.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/GemFixture.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

class PartyPictureTest : public testing::GemFixture {
 protected:
  // The layout's own "$" texts in English too.
  void SetUp() override {
    GemFixture::SetUp();
    kite::addons::ui::KtUIState::static_tongue = hub->LOCALE_DATA;
  }
  void TearDown() override {
    kite::addons::ui::KtUIState::static_tongue = nullptr;
    GemFixture::TearDown();
  }
  Ref<vellum::display::BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    pointer.step();
    pointer.step();
    auto b = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    b->draw(*pointer.theGame());
    return b;
  }
};

TEST_F(PartyPictureTest, ThreeGemsAndTheEquipmentPanelWithFiveRows) {
  auto hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
  hub->party_data->addCharacter(hero);
  hero->skill_points = 3;
  auto k = member("knight", "k", 4);
  auto b = member("berserker", "b", 2);
  std::vector<Ref<InventoryEntry>> swords;
  for (int i = 0; i < 6; ++i)
    swords.push_back(hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "sword", 1 + i % 3)));
  hub->party_data->equipItem(b, swords[4], 0);
  hub->party_data->equipItem(k, swords[1], 0);
  auto party = openParty();
  party->selectChar(k);
  party->enterEquipMode();
  auto menu = party->_equipMenu;
  menu->chkEquipped->checked = true;
  menu->chkEquipped->set_checked(true);
  menu->refreshItemsFromChar(k, 0);
  menu->selectRow(menu->rows[2]);
  // Back to points mode on the gems: the knight gains a level, the berserker sat out.
  for (const auto& g : party->gems) g->showPoints();
  party->gems[1]->animate(4, std::make_shared<std::vector<double>>(std::vector<double>{2, 10}), 0,
                          12);
  for (int i = 0; i < 130; ++i) party->gems[1]->update(1.0 / 60);
  party->gems[2]->set_dark(true);
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/party_gems_equip.png"));
}

TEST_F(PartyPictureTest, TheRewardsOfAWonBattle) {
  auto hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
  hub->party_data->addCharacter(hero);
  auto k = member("knight", "k", 4);
  k->set_onField(true);
  member("berserker", "b", 2);
  auto rewards = std::make_shared<RewardParameters::Rewards>();
  rewards->push_back(make<ScenarioReward>(std::string("xp"), std::string("30"), std::string("easy")));
  rewards->push_back(make<ScenarioReward>(std::string("gold"), std::string("12"), std::string("hard"), true));
  auto r = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true, false, 120.5,
                                  40.0, rewards);
  r->statusStr = "pass";
  hub->party_data->xpMult = 1.5;
  auto party = openParty(enums::GameState::Transition, "", nullptr, r);
  for (int i = 0; i < 130; ++i) pointer.step();
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/party_rewards.png"));
}

// After a won battle a hero's card, shown over the rewards and left by a click on no gem,
// leaves the rewards as they were: nothing of the card stays drawn over them. The slots' item
// icons and their texts stood outside the card's group and stayed, the sword's over the
// status line.
TEST_F(PartyPictureTest, TheRewardsComeBackAsTheyWereAfterAHerosCard) {
  auto hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
  hub->party_data->addCharacter(hero);
  auto k = member("knight", "k", 4);
  k->set_onField(true);
  hub->party_data->equipItem(
      k, hub->party_data->_inventory->addItem(entry(ItemClass::Weapon, "sword", 2)), 0);
  auto rewards = std::make_shared<RewardParameters::Rewards>();
  rewards->push_back(make<ScenarioReward>(std::string("xp"), std::string("30"), std::string("easy")));
  auto r = make<RewardParameters>(std::string("harrow_ford"), std::string("easy"), true, true, 120.5,
                                  40.0, rewards);
  r->statusStr = "perfect";
  auto party = openParty(enums::GameState::Transition, "", nullptr, r);
  for (int i = 0; i < 130; ++i) pointer.step();
  // The rewards' panel, right of the gems.
  const vellum::geom::Rectangle panel(400, 44, 392, 500);
  auto part = [&](const vellum::display::BitmapData& all) {
    auto p = make<vellum::display::BitmapData>(392, 500, false, 0xFF000000u);
    p->copyPixels(all, panel, vellum::geom::Point(0, 0));
    return p;
  };
  const auto before = part(*shot());
  party->selectChar(k);
  const auto card = part(*shot());
  party->selectGem(nullptr, nullptr);
  const auto after = part(*shot());
  int32_t differing = 0, cardDiffers = 0;
  for (int32_t y = 0; y < before->height(); ++y)
    for (int32_t x = 0; x < before->width(); ++x) {
      differing += before->getPixel32(x, y) != after->getPixel32(x, y);
      cardDiffers += before->getPixel32(x, y) != card->getPixel32(x, y);
    }
  EXPECT_GT(cardDiffers, 0) << "the card shows over the rewards";
  EXPECT_EQ(differing, 0) << "pixels of the card left over the rewards";
}

TEST_F(PartyPictureTest, SkillsModeWithAHeroSelected) {
  auto hero = make<Character>("mcguffin", "", "keeper", 0.0, 5, nullptr, true);
  hub->party_data->addCharacter(hero);
  auto k = member("knight", "k", 4);
  k->skill_points = 2;
  member("berserker", "b", 2);
  auto party = openParty();
  party->selectChar(k);
  party->enterSkillMode();
  EXPECT_TRUE(matchesGolden(*shot(), "tests/data/party_skills.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
