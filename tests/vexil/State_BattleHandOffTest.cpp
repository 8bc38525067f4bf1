// What the battle screen hands on: the summoning menu's pick to the screen's own selection, an
// arrived flying effect's content to the purse, and a closed dialog back to the summoning
// menu's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexil/BattleScreenFixture.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/Rules.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"

namespace com::corvanta::vexil::test {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A summoning menu counting how often its input is refreshed.
class CountingCharMenu : public UI_BattleCharacterMenu {
 public:
  int32_t refreshes = 0;
  void refreshInput() override {
    ++refreshes;
    UI_BattleCharacterMenu::refreshInput();
  }
};

// The battle screen recording the hand-overs, building the counting menu.
class HandOffBattle : public CountingBattle {
 public:
  std::vector<Ref<Character>> picked;
  std::vector<std::pair<std::string, double>> contents;
  void onSelectCharacter(const Ref<Character>& hero) override {
    picked.push_back(hero);
    CountingBattle::onSelectCharacter(hero);
  }
  void receiveTargetEffectContent(const std::string& content, double amount) override {
    contents.emplace_back(content, amount);
    CountingBattle::receiveTargetEffectContent(content, amount);
  }
  Dynamic requestBattleCharMenu(const Sender& sender) override {
    _battleCharMenu = make<CountingCharMenu>(static_cast<kite::addons::ui::IEventGetter*>(this),
                                             vellum::core::cast<kite::addons::ui::KtUI>(sender),
                                             _tongue);
    return Dynamic(Ref<vellum::core::Object>(_battleCharMenu));
  }
  Ref<CountingCharMenu> menu() { return vellum::core::cast<CountingCharMenu>(charMenu()); }
};

class State_BattleHandOffTest : public BattleScreenFixture {};

TEST_F(State_BattleHandOffTest, TheSummoningMenusPickGoesThroughTheScreensSelection) {
  auto s = openBattle<HandOffBattle>();
  s->getEvent("select_character", nullptr, Dynamic(Ref<vellum::core::Object>(ox)));
  ASSERT_EQ(s->picked.size(), 1u);
  EXPECT_EQ(s->picked[0], ox);
  EXPECT_EQ(s->_battlefield->_selectedChar, ox);
  EXPECT_TRUE(s->charJustSelected);
  // The same pick again deselects, as a second click on the hero does.
  s->getEvent("select_character", nullptr, Dynamic(Ref<vellum::core::Object>(ox)));
  EXPECT_EQ(s->_battlefield->_selectedChar, nullptr);
  // The menu had the hero selected too (the battle opens it on the hero's class): its
  // deselection answers with no hero.
  ASSERT_EQ(s->picked.size(), 3u);
  EXPECT_EQ(s->picked[2], nullptr);
  s->getEvent("select_character", nullptr, Dynamic());
  ASSERT_EQ(s->picked.size(), 4u);
  EXPECT_EQ(s->picked[3], nullptr) << "no hero: nothing selected";
}

TEST_F(State_BattleHandOffTest, AnArrivedEffectsContentReachesThePurseOnlyForPsi) {
  auto s = openBattle<HandOffBattle>();
  s->_rules->psiTax = 0;
  s->setMaxPSI(100, false);
  s->setPSI(10);
  struct Case {
    std::string content;
    double amount;
    double psi;
  };
  const Case cases[] = {{"psi", 4, 14}, {"Psi", 4, 14}, {"exalt", 3, 14}, {"", 2, 14}};
  for (const auto& c : cases) {
    auto effect = make<TargetEffect>();
    effect->content = c.content;
    effect->amount = c.amount;
    s->getEvent("target_effect_arrive", nullptr, Dynamic(Ref<vellum::core::Object>(effect)));
    ASSERT_FALSE(s->contents.empty());
    EXPECT_EQ(s->contents.back().first, c.content);
    EXPECT_EQ(s->contents.back().second, c.amount);
    EXPECT_DOUBLE_EQ(s->psi, c.psi) << c.content;
    EXPECT_FALSE(effect->moving) << "the effect is stopped";
  }
  s->getEvent("target_effect_arrive", nullptr, Dynamic("no effect"));
  EXPECT_EQ(s->contents.size(), 4u);
}

TEST_F(State_BattleHandOffTest, ClosingADialogRefreshesTheSummoningMenusInput) {
  auto s = openBattle<HandOffBattle>();
  ASSERT_NE(s->menu(), nullptr);
  const int32_t before = s->menu()->refreshes;
  s->openSubState(make<Popup_Confirmation>("Title", "Body", "sig"));
  step(2);
  s->closeSubState();
  EXPECT_EQ(s->menu()->refreshes, before + 1);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
