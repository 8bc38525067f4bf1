// The damage numbers of the battle signals, their end, the battle's effects by name and the
// removals asked during a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "OptionsTestUtil.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/PsiShield.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/enums/EnemySignal.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;
using Kind = enums::DamageSignal;

// A battle screen that keeps the health refreshes and the tutorial events it is offered.
struct Screen : State_Battle {
  // Holds one entry for each refresh, repeats included, so its size serves as a running count of
  // refreshes.
  std::vector<Ref<CreatureSprite>> refreshed;
  std::vector<std::string> offered;
  std::vector<double> delays;
  void onCreatureHealthChange(CreatureSprite& c) override {
    refreshed.push_back(c.self<CreatureSprite>());
  }
  // The name and the delay are pushed together, so equal indexes in the two lists belong to the
  // same offer. The answer is false whatever the event.
  bool tutTrigger(const std::string& name, const std::vector<std::string>&, bool, double delay) override {
    offered.push_back(name);
    delays.push_back(delay);
    return false;
  }
};

std::string upper(std::string s) {
  // The cast to unsigned char comes first because std::toupper has undefined behaviour for
  // negative values, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Raises damage signals on a real model and reads the outcome from two places: the effects list of
// the field and the refreshes and offers kept by the screen.
class BattleModelSignalsTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // The screen goes into state before battle() runs, so the model is built with the recording
    // screen already in place.
    screen = make<Screen>();
    state = screen;
    hub->factory_effect = make<Factory_Effect>(hub.get());
    numbers(true);
    writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
    m = battle("test_map", "easy");
    rat = m->spawnEnemyManually("mire_rat", 1, "a");
    // Building the battle and spawning the rat may offer events of their own. Clearing both lists
    // lets a test compare them exactly. The refreshes are not cleared, and the counts below rely
    // on there being none yet.
    screen->offered.clear();
    screen->delays.clear();
  }
  // Replaces the options object of the hub as a whole. Tests call it again after the model exists
  // and expect the next signal to follow the new setting.
  void numbers(bool on) {
    hub->options = testing::optionsOf({{"gameplay.battle_numbers", on ? "true" : "false"}});
  }
  // The number the signal put on the field last; none when it added none.
  Ref<NumberEffect> shown(int32_t kind, double amount, const Ref<CreatureSprite>& c) {
    // A number is recognised by growth of the list, so this works as long as the new effect is
    // appended and nothing leaves the field during the dispatch.
    const size_t before = field->_effects.size();
    m->signalDamage->dispatch(kind, amount, c);
    if (field->_effects.size() == before) return nullptr;
    return vellum::core::cast<NumberEffect>(field->_effects.back());
  }

  Ref<Screen> screen;
  Ref<BattleModel> m;
  Ref<EnemySprite> rat;
};

// Half is added and the fraction is then cut toward zero: 7.4 gives 7.9 and shows 7, 7.5 gives 8,
// and -2.7 gives -2.2 and shows -2. Psi is negated instead and keeps its fraction, so 2.5 shows
// -2.5.
TEST_F(BattleModelSignalsTest, TheNumberIsTheAmountRoundedHalfUpTowardZero) {
  struct Case {
    int32_t kind;
    double amount;
    std::string text;
  };
  const std::string psi = upper(UU::sysTxt("$MISC_PSI"));
  const Case cases[] = {
      {Kind::NORMAL, 7.4, "7"},
      {Kind::NORMAL, 7.5, "8"},
      {Kind::HEAL, -2.7, "-2"},
      {Kind::CRITICAL, 0.2, "0"},
      {Kind::PSI, 5, "-5 " + psi},
      {Kind::PSI, 2.5, "-2.5 " + psi},
      {Kind::MISSED, 3, upper(UU::sysTxt("$MISC_MISS"))},
      {Kind::TROLLOL, 3, upper(UU::sysTxt("$MISC_PROBLEM?"))},
      {Kind::COUNTER, 3, upper(UU::sysTxt("$MISC_COUNTER"))},
      {Kind::DEVOURED, 3, upper(UU::sysTxt("$MISC_NOM!"))},
      {Kind::SAVED, 3, upper(UU::sysTxt("$MISC_SAVED!"))},
  };
  for (const Case& c : cases) {
    auto n = shown(c.kind, c.amount, rat);
    // The assertion has to stop the test here, since the next lines dereference the number.
    ASSERT_TRUE(n) << c.kind << " " << c.amount;
    EXPECT_EQ(n->text, c.text) << c.kind << " " << c.amount;
    EXPECT_EQ(n->type, c.kind);
  }
  // One refresh per case and none besides: kinds that show a word refresh the screen just as the
  // rounded amounts do.
  EXPECT_EQ(screen->refreshed.size(), std::size(cases));
}

TEST_F(BattleModelSignalsTest, ANumberStandsCentredOverTheCreatureBleedsLower) {
  // Squares 32 pixels high.
  m->destroy();
  // The battle from SetUp was built with other squares, so both its model and its field go before
  // a new battle is made.
  field->destroy();
  // Has to be set before battle(), which lays out the field; the assertion on the height below
  // confirms that it took effect.
  squarePixels = 32;
  m = battle("test_map", "easy");
  rat = m->spawnEnemyManually("mire_rat", 1, "a");
  const double sw = m->getSquareWidth(), sh = m->getSquareHeight();
  ASSERT_EQ(sh, 32);
  rat->currLoc->set(3, 2);
  auto normal = shown(Kind::NORMAL, 12, rat);
  ASSERT_TRUE(normal);
  // The corner of the square is turned into whole pixels first and the centring is added
  // afterwards, so the start itself may still hold half pixels.
  const int32_t x = Conventions::toInt(rat->get_apparentLocX() * sw + field->get_x());
  const int32_t y = Conventions::toInt(rat->get_apparentLocY() * sh + field->get_y());
  // The number centres its text in the square from the point it was given.
  EXPECT_DOUBLE_EQ(normal->start->x, x + (sh - normal->get_width()) * 0.5);
  // Both axes centre within the height of the square, the x axis too. A text 20 wide and 10 high
  // in a square of 32 starts 6 pixels right of x and 11 pixels below y.
  EXPECT_DOUBLE_EQ(normal->start->y, y + (sh - normal->get_height()) * 0.5);
  // Half the width is made an integer before the sign is turned.
  EXPECT_DOUBLE_EQ(normal->offset->x, -Conventions::toInt(normal->get_width() * 0.5));
  struct Case {
    int32_t kind;
    double lower;
  };
  // The amount is 12 again, as for the normal number, so the text has the same size and the
  // difference in y is purely the drop of the kind: 8 pixels, or 12 for the big one.
  for (const Case& c : {Case{Kind::BLEED, 8}, Case{Kind::BLEED_BIG, 12}}) {
    auto n = shown(c.kind, 12, rat);
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->start->y - normal->start->y, c.lower) << c.kind;
    EXPECT_DOUBLE_EQ(n->start->x, normal->start->x);
  }
}

TEST_F(BattleModelSignalsTest, TheExaltedBarrierTellsTheTutorialInsteadOfTheScreen) {
  EXPECT_FALSE(shown(Kind::EXALTED_BARRIER, 4, rat));
  // The exact comparison also proves that the event is offered once, since SetUp emptied the list.
  EXPECT_EQ(screen->offered, (std::vector<std::string>{"exalted_barrier"}));
  EXPECT_EQ(screen->delays, (std::vector<double>{2}));
  EXPECT_TRUE(screen->refreshed.empty());
  // Regeneration and unknown kinds show nothing but reach the screen.
  EXPECT_FALSE(shown(Kind::REGENERATE, 4, rat));
  EXPECT_FALSE(shown(Kind::UNKNOWN, 4, rat));
  // One refresh for the regeneration and one for the unknown kind; the barrier before them added
  // none.
  EXPECT_EQ(screen->refreshed.size(), 2u);
}

TEST_F(BattleModelSignalsTest, WithTheNumbersOffEveryKindOnlyRefreshesTheScreen) {
  numbers(false);
  // Starts one below zero so that a value outside the named kinds is covered as well.
  for (int32_t kind = -1; kind <= Kind::SAVED; ++kind) EXPECT_FALSE(shown(kind, 4, rat)) << kind;
  // The 19 dispatches run from -1 to 17, with one refresh for each.
  EXPECT_EQ(screen->refreshed.size(), 19u);
  // With the numbers off the tutorial is left alone as well, unlike the barrier signal raised with
  // them on.
  EXPECT_TRUE(screen->offered.empty());
  // Without an effect factory the number is left out too.
  numbers(true);
  // The numbers are switched on again first, so the absent factory is what keeps the number away.
  hub->factory_effect = nullptr;
  EXPECT_FALSE(shown(Kind::NORMAL, 4, rat));
  EXPECT_EQ(screen->refreshed.size(), 20u);
}

TEST_F(BattleModelSignalsTest, AListenerAfterTheModelsOwnHearsEveryKindInTheOrderRaised) {
  // The model's own handling comes first (the screen's refresh) and the later listener hears
  // each raise in its place, a regeneration of nothing included.
  numbers(false);
  // One signal as the later listener received it. The refresh count is read at the moment of the
  // call, which is how the test sees whether the model had already handled the signal.
  struct Heard {
    int32_t kind;
    double amount;
    CreatureSprite* who;
    size_t refreshedBefore;
    // The defaulted comparison covers all four fields, with the creature compared by address.
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  // The listener captures by reference, so the list it fills must outlive the last signal raised
  // in this test.
  m->signalDamage->add(
      BattleModel::DamageSignal::Listener([&](int32_t kind, double amount, Ref<CreatureSprite> c) {
        heard.push_back({kind, amount, c.get(), screen->refreshed.size()});
      }));
  auto bow = m->placeDefender(bow1, nullptr, 3, 3, false);
  auto keeper = m->get__mcguffin();
  ASSERT_TRUE(bow && keeper);
  // These values make the regeneration cycle one second long. From 0 a step of 1/60 does not
  // complete it and the signal carries 0; from 0.99 the step reaches about 1.007 and 0.5 is
  // restored.
  rat->mult_regen = 1;
  rat->regen_time_max = 1;
  rat->regen_amt = 0.5;
  // The raise functions run in the loop below, not while the table is built. They share the rat
  // and the bow, so they run in table order on what the earlier ones left.
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::vector<std::pair<int32_t, double>> kinds;
    CreatureSprite* who;
  };
  const Case cases[] = {
      {"a regeneration of nothing",
       [&] { rat->regen_time = 0, rat->updateRegen(1.0 / 60); },
       {{Kind::REGENERATE, 0}},
       rat.get()},
      {"a regeneration",
       [&] { rat->regen_time = 0.99, rat->updateRegen(1.0 / 60); },
       {{Kind::REGENERATE, 0.5}},
       rat.get()},
      {"a hit",
       [&] {
         rat->takeDamage(4, nullptr, true, false, true, true, -1, true, true, false, nullptr);
       },
       {{Kind::NORMAL, 4}},
       rat.get()},
      {"a miss", [&] { rat->other_dodge = 2, rat->evade(); }, {{Kind::MISSED, 0}}, rat.get()},
      {"a counter",
       [&] {
         auto counter = make<CreatureAttack>();
         counter->is_counter = counter->available = counter->ready = true;
         // The counter becomes the sole attack of the bow, so no other attack can be picked for
         // the answer to the melee hit.
         bow->list_attacks =
             std::make_shared<CreatureSprite::Attacks>(CreatureSprite::Attacks{counter});
         bow->isCountering = true;
         bow->hitByMelee(nullptr, rat);
       },
       {{Kind::COUNTER, 0}},
       bow.get()},
      {"psi",
       [&] {
         // The end hit of 7.5 costs the purse 7 through the shield, and is charged whole.
         vellum::core::cast<EnemyStats>(rat->cStats)->_endHitDmg = 7.5;
         m->_psiShield->active = true;
         m->_psiShield->mult = 1;
         screen->psi = 500;
         m->hitMcguffin(rat);
       },
       {{Kind::PSI, 7.5}},
       keeper.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Signals from here on belong to this case, so a surplus signal makes the comparison fail just
    // as a missing one does.
    const size_t from = heard.size();
    c.raise();
    std::vector<Heard> expected;
    for (const auto& [kind, amount] : c.kinds)
      expected.push_back({kind, amount, c.who, from + expected.size() + 1});
    // The expected refresh count is the position in the whole list plus one, as each signal
    // refreshes the screen once before the listener runs. The third case starts with two signals
    // heard and expects 3.
    EXPECT_EQ(std::vector<Heard>(heard.begin() + long(from), heard.end()), expected);
  }
  // The whole charge leaves the purse: 500 - 7.5 = 492.5.
  EXPECT_EQ(screen->psi, 492.5);
}

TEST_F(BattleModelSignalsTest, AnEndedNumberLeavesTheFieldAndIsDestroyed) {
  auto n = shown(Kind::NORMAL, 9, rat);
  ASSERT_TRUE(n);
  EXPECT_FALSE(n->recycled);
  // The limit of 600 steps is ten seconds of play, so a number that does not end fails the test
  // instead of hanging it. The reference held here keeps the object readable after it has left the
  // field.
  for (int k = 0; k < 600 && !n->destroyed; ++k) n->update(1.0 / 60);
  EXPECT_TRUE(n->destroyed);
  EXPECT_TRUE(std::find(field->_effects.begin(), field->_effects.end(), n) == field->_effects.end());
}

TEST_F(BattleModelSignalsTest, TheBattlesEffectsComeFromTheFactoryAtTheCreatureScale) {
  auto viaModel = m->getEffect("spark", 2);
  // The direct call passes the square height and the multiplier 2, and equal scales show that the
  // model hands over the same two values.
  auto direct = hub->factory_effect->getForBattle("spark", m->getSquareHeight(), 2);
  ASSERT_TRUE(viaModel);
  ASSERT_TRUE(direct);
  EXPECT_DOUBLE_EQ(viaModel->scale->x, direct->scale->x);
  hub->factory_effect = nullptr;
  EXPECT_FALSE(m->getEffect("spark"));
}

// --- removals asked during a step ---

// A model whose enemy update kills, as a death ending inside the step does.
class KillingModel : public BattleModel {
 public:
  // Asked for again at each enemy update until a test clears the list.
  std::vector<Ref<EnemySprite>> toKill;
  std::vector<int32_t> lengthsSeen;
  std::vector<std::string> removed;
  // The requests are made before the base update runs, so they fall inside the step while the
  // enemies are still to be walked.
  void updateEnemies(double dt) override {
    for (const auto& e : toKill) removeEnemy(e);
    BattleModel::updateEnemies(dt);
  }
  // Notes how many enemies the group holds when the defenders are updated, before the base class
  // does its work.
  void updateDefenders(double dt) override {
    lengthsSeen.push_back(_enemies->length);
    BattleModel::updateDefenders(dt);
  }
  // Logs the removal as it is carried out, not as it is requested, so the log gives the true
  // order. An enemy without an id is logged as an empty string.
  void removeEnemyNow(const Ref<EnemySprite>& e) override {
    removed.push_back(e->unique_id.value_or(""));
    BattleModel::removeEnemyNow(e);
  }
};

TEST_F(BattleModelSignalsTest, RemovalsAskedInAStepWaitForItsEndInTheOrderAsked) {
  m->destroy();
  field->destroy();
  auto km = battle<KillingModel>("test_map", "easy");
  auto a = km->spawnEnemyManually("mire_rat", 1, "a");
  auto b = km->spawnEnemyManually("mire_rat", 1, "a");
  a->unique_id = "a";
  b->unique_id = "b";
  // The second spawned is asked for first, so the order of the requests differs from the order in
  // the group and the log can tell them apart.
  km->toKill = {b, a};
  km->doUpdate(1.0 / 60);
  EXPECT_EQ(km->lengthsSeen, (std::vector<int32_t>{2}));  // the step kept both
  EXPECT_EQ(km->removed, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(km->_enemies->length, 0);
  EXPECT_TRUE(km->_creatures->size() == 1u);  // the keeper
  // Outside a step at once; a second removal changes nothing.
  km->toKill.clear();
  auto c = km->spawnEnemyManually("mire_rat", 1, "a");
  km->removeEnemy(c);
  EXPECT_EQ(km->_enemies->length, 0);
  km->removeEnemy(c);
  // The two from the step plus two for the last enemy: the repeated request still reaches
  // removeEnemyNow and is logged, while the group stays empty.
  EXPECT_EQ(km->removed.size(), 4u);
  EXPECT_EQ(km->_enemies->length, 0);
  // A kill ended by the step's timer is counted at once and removed at the step's end.
  auto d = km->spawnEnemyManually("mire_rat", 1, "a");
  d->alive = false;
  km->endKillExalted(d);
  // Thirteen steps are about 0.217 seconds, enough for the timer to run out. The kill list is
  // empty by now, so the removal comes from the timer.
  for (int k = 0; k < 13; ++k) km->doUpdate(1.0 / 60);
  EXPECT_EQ(km->kills, 2);
  EXPECT_EQ(km->_enemies->length, 0);
}

}  // namespace
}  // namespace com::corvanta::vexil
