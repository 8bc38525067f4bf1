// The battle screen's side of the player's units over the sample map: the psi purse and its
// balls, placing, boosting, recalling and losing heroes, target modes, the starting
// formation, the hero's items, and what the HUD's events and the hot keys turn into.
#include <gtest/gtest.h>

#include <cmath>

#include "kite/KtG.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Random.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/BattleUnitsTestUtil.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleLayout.h"
#include "vexil/battle/BattleLayoutEntry.h"
#include "vexil/battle/BattleLayoutTarget.h"
#include "vexil/battle/Recall.h"
#include "vexil/battle/Rules.h"
#include "vexil/creatures/DefenderParams.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/effects/TargetEffectParams.h"
#include "vexil/enums/BattleSignal.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/SpecialRuleType.h"
#include "vexil/enums/TargetType.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/items/Item.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/SpecialPlaceInteractive.h"
#include "vexil/spells/SpecialRule.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A recall that pays a fixed sum, so the split into balls can be read off.
class FixedRefundBattle : public test::CountingBattle {
 public:
  // Stands in for the computed worth: the override ignores the defender it is given, so a case can
  // choose a refund without arranging hp, waves or actions.
  int32_t refund = 0;
  int32_t getRecallValue(const Ref<DefenderSprite>&) override { return refund; }
};

// Counts the options popups the screen opens.
class OptionsBattle : public test::CountingBattle {
 public:
  int32_t options = 0;
  void openOptions() override { ++options; }
};

// A hero panel that records whether its spells were taken away.
class MuteProbeMenu : public UI_BattleMcguffinMenu {
 public:
  int32_t disabled = 0;
  // -1 means no spell has been forced, since 0 could be an index.
  int32_t forced = -1;
  // Starts at a value the purse cannot hold, because the purse stops at 0, so a refresh that did
  // not happen cannot pass for a real one.
  double shown = -1;
  void disableSpells() override { ++disabled; }
  void refreshPsiBar(double v) override { shown = v; }
  void forceClickSpell(int32_t i) override { forced = i; }
};

// Records the squares offered around the hero and places nothing.
class RecordingPlacement : public SpecialPlaceInteractive {
 public:
  std::vector<std::pair<int32_t, int32_t>> offered;
  int32_t calls = 0;
  std::vector<Placement> getPlacements(const Points& tiles, const Ref<Character>&,
                                       int32_t) override {
    ++calls;
    // Cleared on each call, so the list holds the squares of the latest offer while the call count
    // keeps growing.
    offered.clear();
    for (const auto& p : tiles)
      offered.emplace_back(static_cast<int32_t>(p->x), static_cast<int32_t>(p->y));
    // An empty result asks for no placements, so the offered squares can be checked without
    // changing the field.
    return {};
  }
};

// The effect factory, recording what each ball was asked with.
class RecordingEffects : public Factory_Effect {
 public:
  // One request as the caller made it. The points are kept by reference, which lets a test check
  // for the very same target object and not just equal coordinates.
  struct Ask {
    Ref<kite::math::KtPoint> target, loc;
    double speed = 0;
    double delay = 0;
    bool visible = true;
  };
  std::vector<Ask> asked;
  Ref<TargetEffect> getTargetEffect(const std::string& name, double squareHeight,
                                    const Ref<kite::math::KtPoint>& target,
                                    const Ref<kite::math::KtPoint>& loc, double speed,
                                    std::optional<double> delay, bool startVisible) override {
    // A delay the caller left out is stored as -1, which keeps it apart from an explicit 0.
    asked.push_back({target, loc, speed, delay.value_or(-1), startVisible});
    // The real factory still builds the effect, so the ball joins the screen's group as usual and
    // both views, the request and the live object, can be checked.
    return Factory_Effect::getTargetEffect(name, squareHeight, target, loc, speed, delay,
                                           startVisible);
  }
};

// Fixture for the tests below. It swaps in recording factories and offers helpers to read effects
// in flight, count tutorial triggers and place heroes. The request record belongs to the fixture,
// not to a battle, so it keeps growing when one test opens several battles; such tests must count
// back from its end.
class State_BattleUnitsTest : public test::BattleScreenFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the hub whose factories are replaced here is reached
    // through it.
    test::BattleScreenFixture::SetUp();
    hub->factory_defender = make<test::RecordDefenders>();
    effects = make<RecordingEffects>(hub.get());
    hub->factory_effect = effects;
  }
  Ref<RecordingEffects> effects;
  void TearDown() override {
    // A test may have installed its own random source. Dropping it here keeps that seeded sequence
    // from leaking into whichever test runs next.
    vellum::core::Random::setSource(nullptr);
    test::BattleScreenFixture::TearDown();
  }
  // The balls (and other target effects) the screen has in flight.
  static std::vector<Ref<TargetEffect>> balls(State_Battle& s) {
    // Slots that are null, hold another type or hold an effect that no longer exists are passed
    // over. The rest keep the group's order, which the tests use to tell new balls from earlier
    // ones.
    std::vector<Ref<TargetEffect>> out;
    if (s._target_effect_group && s._target_effect_group->members)
      for (const auto& m : *s._target_effect_group->members)
        if (auto t = vellum::core::cast<TargetEffect>(m); t && t->exists) out.push_back(t);
    return out;
  }
  static std::vector<double> amounts(State_Battle& s) {
    std::vector<double> out;
    for (const auto& b : balls(s)) out.push_back(b->amount);
    return out;
  }
  static int32_t triggers(State_Battle& s, const std::string& name) {
    int32_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& t : s.list_delayed_tuts) n += t.trigger == name;
    return n;
  }
  Ref<DefenderSprite> place(State_Battle& s, const Ref<Character>& hero, int32_t x = 8,
                            int32_t y = 3) {
    // The result of the attempt is dropped and the field is asked instead, so a refused placement
    // comes back as null. A hero who was already standing there would still be found, so a refusal
    // has to be tested with one who is not.
    s.tryPlaceDefender(hero, x, y);
    return s._battlefield->getDefender(hero);
  }
  // A battle over the sample map with a purse deep enough for every test's placements.
  template <typename S = test::CountingBattle>
  Ref<S> battle() {
    auto s = openBattle<S>();
    // Raising the cap also fills the purse to it, unless a second argument of false is passed.
    s->setMaxPSI(100000);
    return s;
  }
  double summonCost(const Ref<Character>& hero) { return hero->class_ptr->cost_summon; }
  // The level is the one being reached: a first boost, from 1 to 2, costs the entry for level 2.
  double boostCost(const Ref<Character>& hero, int32_t level) {
    return hub->level_up_table->getBoostCost(hero->class_ptr->id, level);
  }
};

// --- the purse ---

TEST_F(State_BattleUnitsTest, ThePurseSpendsOnlyWhatItHoldsAndTaxesIncome) {
  auto s = battle();
  s->setMaxPSI(1000);
  s->setPSI(100);
  // Just over the purse is refused and exactly the purse is accepted, which pins the comparison at
  // the boundary.
  EXPECT_FALSE(s->trySpendPSI(100.01));
  EXPECT_EQ(s->psi, 100) << "a refused spend leaves the purse";
  EXPECT_TRUE(s->trySpendPSI(100));
  EXPECT_EQ(s->psi, 0);
  s->setPSI(10);
  // Unlike trySpendPSI, this does not refuse: 10 - 25 would be -15 and is held at 0.
  s->spendPSI(25);
  EXPECT_EQ(s->psi, 0) << "never below 0";

  // A quarter is withheld from income: 50 x (1 - 0.25) = 37.5, so 100 becomes 137.5.
  s->_rules->psiTax = 0.25;
  s->setPSI(100);
  s->givePSI(50);
  EXPECT_DOUBLE_EQ(s->psi, 137.5);
  s->setPSI(100);
  // The false argument skips the tax, so the full 50 arrives.
  s->givePSI(50, false);
  EXPECT_DOUBLE_EQ(s->psi, 150);
  // Unclamped, this tax would turn the income into 50 x (1 - 1.5) = -25 and drain the purse.
  s->_rules->psiTax = 1.5;
  s->givePSI(50);
  EXPECT_DOUBLE_EQ(s->psi, 150) << "a tax of more than all leaves nothing, takes nothing";
  s->_rules->psiTax = 0;
  s->givePSI(5000);
  EXPECT_EQ(s->psi, 1000) << "income over the cap is lost";

  s->setMaxPSI(500);
  EXPECT_EQ(s->maxPSI, 500);
  EXPECT_EQ(s->psi, 500);
  s->setMaxPSI(1000);
  s->setPSI(800);
  // Lowering the cap without the fill leaves 800 standing above a cap of 500 for now.
  s->setMaxPSI(500, false);
  EXPECT_EQ(s->psi, 800) << "no fill: the purse waits for the next change";
  // Writing the same value back is enough to apply the cap, since setPSI does the clamping.
  s->setPSI(s->psi);
  EXPECT_EQ(s->psi, 500);
  auto menu = make<MuteProbeMenu>(0.0, 0.0);
  s->_mcguffinMenu = menu;
  s->setPSI(321);
  EXPECT_EQ(menu->shown, 321) << "the hero panel shows the purse";
}

TEST_F(State_BattleUnitsTest, ABallFliesToItsTargetAndCreditsOnlyPsiOnArrival) {
  auto s = battle();
  s->setMaxPSI(1000);
  s->setPSI(0);
  auto at = make<kite::math::KtPoint>(40, 50);
  // Two separate point objects with equal coordinates, so the zero distance has to come from the
  // coordinates and not from comparing references.
  auto still = s->makePSIBall(7, at, make<kite::math::KtPoint>(40, 50));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->content, "psi");
  EXPECT_EQ(still->amount, 7);
  EXPECT_EQ(effects->asked[0].speed, 0) << "no distance, no travel";
  EXPECT_DOUBLE_EQ(effects->asked[0].delay, 0.2);
  // The points are 50 apart (a 30-40-50 triangle), so a speed factor of 2 gives 100. The delay of
  // 1 is added to the 0.2 that the first ball got by default.
  auto far = s->makePSIBall(3, make<kite::math::KtPoint>(30, 40), make<kite::math::KtPoint>(0, 0),
                            2, 1, false);
  EXPECT_DOUBLE_EQ(effects->asked[1].speed, 100) << "speed × distance";
  EXPECT_DOUBLE_EQ(effects->asked[1].delay, 1.2);
  EXPECT_EQ(balls(*s).size(), 2u);

  s->_rules->psiTax = 0.5;
  // Making a ball credits nothing; the purse changes when the arrival event brings the effect
  // back. Here 3 x (1 - 0.5) = 1.5.
  s->getEvent("target_effect_arrive", nullptr, Dynamic(Ref<vellum::core::Object>(far)));
  EXPECT_DOUBLE_EQ(s->psi, 1.5) << "less the tax";
  // This ball still carries an amount of 7, so an unchanged purse shows that the content decides
  // and not the amount.
  still->content = "exalt";
  s->getEvent("target_effect_arrive", nullptr, Dynamic(Ref<vellum::core::Object>(still)));
  EXPECT_DOUBLE_EQ(s->psi, 1.5) << "another content credits nothing";
  // Event data that is no effect at all has to be ignored without failing.
  s->getEvent("target_effect_arrive", nullptr, Dynamic("not an effect"));
  EXPECT_DOUBLE_EQ(s->psi, 1.5);

  // A kill's reward: one ball from the enemy to the counter.
  auto params = Dynamic::array({Dynamic(12.0), Dynamic(Ref<vellum::core::Object>(
                                                   make<kite::math::KtPoint>(100, 100)))});
  // The parameters are read by position: first the amount, then the point where the ball starts.
  s->getEvent("make_psi", nullptr, Dynamic(), params);
  auto last = balls(*s).back();
  EXPECT_EQ(last->amount, 12);
  // Compares references: the ball is aimed at the counter's own point object, not at a copy of it.
  EXPECT_EQ(effects->asked.back().target, s->_psi_point);
  EXPECT_EQ(effects->asked.back().loc->x, 100);
}

// --- recall ---

TEST_F(State_BattleUnitsTest, ARecallRefundFliesAsEightEqualBallsAndTheRemainder) {
  struct Case {
    int32_t refund;
    std::vector<double> balls;
  };
  // Each of the eight balls carries refund / 8 in whole numbers, and a ninth carries what is left.
  // 20 gives 8 x 2 and then 4. 16 divides evenly, so there is no ninth ball. 5 gives eight balls
  // of 0 and one of 5. The sum equals the refund each time.
  const Case cases[] = {{20, {2, 2, 2, 2, 2, 2, 2, 2, 4}},
                        {16, {2, 2, 2, 2, 2, 2, 2, 2}},
                        {5, {0, 0, 0, 0, 0, 0, 0, 0, 5}}};
  for (const auto& c : cases) {
    auto s = battle<FixedRefundBattle>();
    s->refund = c.refund;
    auto d = place(*s, ox);
    ASSERT_TRUE(d);
    // Effects already in flight before the recall are counted here and cut off the front below, so
    // that only the refund's balls are compared.
    const size_t before = balls(*s).size();
    EXPECT_TRUE(s->sellDefender(d));
    auto got = amounts(*s);
    got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(got, c.balls) << "refund " << c.refund;
    EXPECT_TRUE(d->recalled);
    EXPECT_FALSE(d->alive);
    EXPECT_FALSE(ox->get_onField());
    EXPECT_FALSE(s->_battlefield->getDefender(ox)) << "off the field";
  }
}

TEST_F(State_BattleUnitsTest, TheRefundIsTheWorthTimesTheHealthShareTruncated) {
  // 75 x 50 / 100 = 37.5, and the fraction is dropped, not rounded.
  EXPECT_EQ(Recall::refund(75, 50, 100), 37);
  EXPECT_EQ(Recall::refund(75, 100, 100), 75);
  // Held at the worth: a defender healed above its hp is never refunded more than it cost.
  EXPECT_EQ(Recall::refund(75, 150, 100), 75) << "health held at hp";
  // Health below 0 counts as 0, so a refund cannot turn into a charge.
  EXPECT_EQ(Recall::refund(75, -10, 100), 0);
  EXPECT_EQ(Recall::refund(75, 10, 0), 0) << "no hp pays nothing, not NaN";
  EXPECT_EQ(Recall::refund(75, 10, -5), 0);
  EXPECT_EQ(Recall::refund(75, NAN, 100), 0);

  // The sample berserker costs 40 to summon: its worth is 40, and 30 once it has acted or a
  // wave has started.
  auto s = battle();
  auto d = place(*s, ox);
  ASSERT_TRUE(d);
  // Health and hp are set equal, so the health share is 1 and the result shows the worth alone.
  d->cStats->hp = 80;
  d->health = 80;
  EXPECT_EQ(s->getRecallValue(d), 40) << "untouched: the whole worth";
  d->health = 120;
  EXPECT_EQ(s->getRecallValue(d), 40) << "healed above its hp: still the worth";
  d->health = 80;
  d->hasTakenAction = true;
  EXPECT_EQ(s->getRecallValue(d), 30);
  // The action flag is taken back before the wave count is raised, so each of the two causes is
  // shown to lower the worth by itself.
  d->hasTakenAction = false;
  s->_model->wavesCount = 1;
  EXPECT_EQ(s->getRecallValue(d), 30) << "a wave has started";
  // Half health on the lowered worth: 30 x 40 / 80 = 15.
  d->health = 40;
  EXPECT_EQ(s->getRecallValue(d), 15);
  d->health = 27;
  EXPECT_EQ(s->getRecallValue(d), 10) << "30 x 27 / 80 = 10.125, truncated";
  EXPECT_FALSE(s->sellDefender(nullptr));
}

TEST_F(State_BattleUnitsTest, RecallingTheSelectedDefenderClosesItsSelection) {
  auto s = battle();
  auto d = place(*s, ox);
  auto other = place(*s, bow1, 9, 3);
  ASSERT_TRUE(d && other);
  // The battlefield and the screen each hold a selection of their own, so both are set to match
  // what a player's click would leave behind.
  s->_battlefield->onSelectDefender(d);
  s->_selectedDefender = d;
  s->sellDefender(other);
  EXPECT_EQ(s->_battlefield->_selectedDefender, d) << "another's recall keeps the selection";
  s->sellDefender(d);
  EXPECT_FALSE(s->_battlefield->_selectedDefender);
}

// --- placement and boost ---

TEST_F(State_BattleUnitsTest, PlacingPaysTheSummonCostAndRefusesWithoutSpending) {
  auto s = battle();
  s->setMaxPSI(1000);
  auto d = place(*s, ox);
  ASSERT_TRUE(d);
  EXPECT_DOUBLE_EQ(s->psi, 1000 - summonCost(ox));
  // The tutorial trigger is queued by a successful placement. The same count at the end of the
  // test shows that the refusals queued none.
  EXPECT_EQ(triggers(*s, "place_defender"), 1);
  EXPECT_EQ(d->boost, 1);

  bow1->cooling_down = true;
  const double before = s->psi;
  EXPECT_FALSE(place(*s, bow1, 9, 3)) << "a cooling-down hero";
  // One short of the cost, so the price is the sole reason for this refusal.
  s->setPSI(summonCost(bow2) - 1);
  EXPECT_FALSE(place(*s, bow2, 10, 3)) << "a purse short of the cost";
  EXPECT_DOUBLE_EQ(s->psi, summonCost(bow2) - 1);
  // The purse is refilled and the cooldown lifted before the next attempt, which leaves the dying
  // hero as the only obstacle.
  s->setPSI(before);
  bow1->cooling_down = false;
  s->_model->get__mcguffin()->dying = true;
  EXPECT_FALSE(place(*s, bow1, 9, 3)) << "while the protected hero dies";
  EXPECT_DOUBLE_EQ(s->psi, before);
  EXPECT_EQ(triggers(*s, "place_defender"), 1);
}

TEST_F(State_BattleUnitsTest, OneBoostAFrameUnlessForcedUpToTheCap) {
  auto s = battle();
  s->setMaxPSI(100000);
  auto d = place(*s, ox);
  ASSERT_TRUE(d);
  double purse = s->psi;
  EXPECT_TRUE(s->tryBoost(d));
  EXPECT_EQ(d->boost, 2);
  EXPECT_DOUBLE_EQ(s->psi, purse - boostCost(ox, 2));
  EXPECT_FALSE(s->tryBoost(d)) << "second in the frame";
  EXPECT_EQ(d->boost, 2);
  // The second argument makes the boost free and the third forces it past the limit of one per
  // frame. Forcing does not waive the price.
  EXPECT_TRUE(s->tryBoost(d, false, true)) << "forced";
  EXPECT_EQ(d->boost, 3);
  // A new frame allows an unforced boost again.
  tick(*s);
  purse = s->psi;
  EXPECT_TRUE(s->tryBoost(d, true));
  EXPECT_DOUBLE_EQ(s->psi, purse) << "free";
  // The loop below boosts free and forced, so neither price nor frame can stop it short of the
  // cap. Its assertion ends the test if a boost is refused, where a plain loop would run forever.
  const int32_t cap = hub->level_up_table->MAX_BOOST;
  while (d->boost < cap) ASSERT_TRUE(s->tryBoost(d, true, true));
  purse = s->psi;
  EXPECT_FALSE(s->tryBoost(d, false, true)) << "at MAX_BOOST";
  EXPECT_DOUBLE_EQ(s->psi, purse);
  EXPECT_FALSE(s->tryBoost(nullptr, false, true));

  // Starts a fresh frame, so the refusal that follows can only come from the price.
  tick(*s);
  auto archer = place(*s, bow1, 9, 3);
  s->setPSI(boostCost(bow1, 2) - 1);
  EXPECT_FALSE(s->tryBoost(archer)) << "unaffordable";
  EXPECT_EQ(archer->boost, 1);
  EXPECT_TRUE(s->tryBoost(archer, true)) << "a refused boost does not count as the frame's";
}

TEST_F(State_BattleUnitsTest, BoostsAndTargetsBeforeTheFirstWaveAreRecordedInTheFormation) {
  auto s = battle();
  s->setMaxPSI(100000);
  auto layout = hub->battleLayout;
  // The formation hangs on the hub and not on the battle, so it is emptied first to leave just
  // what this battle records.
  layout->clear();
  auto d = place(*s, ox);
  s->tryBoost(d);
  // Entries are keyed by class and handle together, so the test has to build the key the same way
  // to find the hero's record.
  const auto id = BattleLayout::entryId(ox->get_charClass(), ox->get_handle());
  ASSERT_TRUE(layout->map.count(id));
  EXPECT_EQ(layout->map[id]->boost, 2);
  // changeTarget acts on the screen's selected defender, so the selection must be set before it.
  s->_selectedDefender = d;
  s->changeTarget("last");
  EXPECT_EQ(layout->map[id]->target->priority, "last");
  // From here the change still reaches the defender, but the record has to keep the earlier
  // "last".
  s->_model->wavesCount = 1;
  s->changeTarget("weak");
  EXPECT_EQ(layout->map[id]->target->priority, "last") << "after the first wave, no record";
}

// --- death ---

TEST_F(State_BattleUnitsTest, TheProtectedHerosDeathLosesOnceAndOthersCoolDown) {
  auto s = battle();
  int32_t defeats = 0;
  // Counts defeat signals by value and ignores the other messages sent over the same signal.
  s->_model->signalBattle->add(BattleModel::BattleSignal::Listener(
      [&](std::string m, Dynamic) { defeats += m == enums::BattleSignal::DEFEAT; }));
  auto d = place(*s, ox);
  ASSERT_TRUE(d);
  s->onDefenderEndKilled(d);
  EXPECT_EQ(defeats, 0);
  EXPECT_FALSE(ox->get_onField());
  EXPECT_FALSE(s->_battlefield->getDefender(ox));
  auto keeperSprite = s->_model->get__mcguffin();
  ASSERT_TRUE(keeperSprite);
  s->onDefenderEndKilled(keeperSprite);
  EXPECT_EQ(defeats, 1);
}

TEST_F(State_BattleUnitsTest, UnderPermadeathADeadHeroStaysAway) {
  for (bool permadeath : {false, true}) {
    auto s = battle();
    if (permadeath) s->_rules->rules[enums::SpecialRuleType::PERMADEATH] = 1;
    // The hero object outlives each battle, so a cooldown left from an earlier pass would make
    // this placement fail.
    ox->setCoolingDown(false, false);
    auto d = place(*s, ox);
    ASSERT_TRUE(d);
    s->onDefenderEndKilled(d);
    // The pass without the rule is the control: the hero is not cooling down and can be placed
    // again straight away. With the rule the cooldown stays and the placement is refused.
    EXPECT_EQ(ox->cooling_down, permadeath);
    EXPECT_EQ(bool(place(*s, ox)), !permadeath) << (permadeath ? "for good" : "back at once");
    ox->setCoolingDown(false, false);
  }
}

TEST_F(State_BattleUnitsTest, ADyingDefenderBurstsIntoFifteenFragmentsThatCreditNothing) {
  auto run = [&](uint32_t seed) {
    uint32_t state = seed;
    // The closure owns its copy of the state, so it stays valid after this function returns and
    // its sequence depends on the seed alone.
    vellum::core::Random::setSource([state]() mutable {
      // The 32-bit state wraps around by design. The shift keeps the upper 24 bits, and dividing
      // by 2^24 gives a value from 0 up to, but not including, 1.
      state = state * 1664525u + 1013904223u;
      return (state >> 8) / double(1 << 24);
    });
    // The battle is opened after the source is installed, so random draws made while opening it
    // repeat with the seed too.
    auto s = battle();
    auto d = place(*s, ox);
    const size_t before = balls(*s).size();
    s->onDefenderStartKilled(d);
    auto all = balls(*s);
    std::vector<double> where;
    for (size_t i = before; i < all.size(); ++i) {
      EXPECT_NE(all[i]->content, "psi");
      EXPECT_FALSE(all[i]->stop_on_end);
      EXPECT_EQ(all[i]->amount, 0);
    }
    // The record still holds the requests of earlier runs, so this burst's fragments are its last
    // 15 entries.
    for (size_t i = effects->asked.size() - 15; i < effects->asked.size(); ++i) {
      const auto& a = effects->asked[i];
      EXPECT_FALSE(a.visible);
      EXPECT_GE(a.delay, 0.0);
      EXPECT_LT(a.delay, 0.2 + 1e-9) << "each starts within the first 0.2 s";
      where.insert(where.end(), {a.loc->x, a.target->y, a.delay, a.speed});
    }
    EXPECT_EQ(all.size() - before, 15u);
    EXPECT_EQ(triggers(*s, "defender_die"), 1);
    return where;
  };
  EXPECT_EQ(run(7), run(7)) << "one seed, one burst";
  // Without this check a burst that used no random numbers would also pass the comparison above.
  EXPECT_NE(run(7), run(8));
}

TEST_F(State_BattleUnitsTest, AnExaltedEnemysDeathSendsAHundredRaysFromTheEnginesGenerator) {
  auto s = battle();
  auto d = place(*s, ox);
  auto rays = [&](int32_t seed) {
    // The rays draw from the engine's generator, not from the source set by the fragment test, so
    // that generator is the one to reseed before each call.
    kite::KtG::random = make<kite::math::KtRandom>(seed);
    // Rays from the previous call are still in the group, so the new ones are counted from this
    // size on.
    const size_t before = balls(*s).size();
    s->onExaltStartKilled(d, 2);
    auto all = balls(*s);
    std::vector<double> out;
    for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(all[i]->content, "exalt");
    for (size_t i = effects->asked.size() - 100; i < effects->asked.size(); ++i) {
      EXPECT_LE(effects->asked[i].delay, 2.0 + 1e-9) << "within the longest delay";
      out.push_back(effects->asked[i].target->x);
    }
    EXPECT_EQ(all.size() - before, 100u);
    return out;
  };
  EXPECT_EQ(rays(3), rays(3));
}

// --- target modes ---

TEST_F(State_BattleUnitsTest, TargetNamesSelectModesAndOptionsOfTheSelectedDefender) {
  auto s = battle();
  EXPECT_FALSE(s->isTarget("first")) << "nothing selected";
  // With nothing selected this has to do nothing, not fail.
  s->changeTarget("last");
  auto d = place(*s, ox);
  s->_selectedDefender = d;
  struct Case {
    const char* name;
    int32_t priority;
  };
  // The rows run in order on one defender. Short and long names and any letter case reach the same
  // mode, as "Strong" and "strongest" both give 2. The last row has a trailing space, matches no
  // name, and so keeps the 4 that "fast" set.
  for (const Case& c : {Case{"Strong", 2}, Case{"strongest", 2}, Case{"1st", 0},
                        Case{"WEAK", 3}, Case{"fast", 4}, Case{"first ", 4}}) {
    s->changeTarget(c.name);
    EXPECT_EQ(d->target_priority, c.priority) << c.name;
  }
  EXPECT_FALSE(s->isTarget("first ")) << "no such name";
  // Cheap and effect are flags beside the priority, so they can be on together and are switched
  // off one by one.
  s->changeTarget("cheap", true);
  s->changeTarget("effect", true);
  s->changeTarget("last");
  EXPECT_TRUE(d->target_cheap && d->target_effect) << "a primary mode keeps the options";
  EXPECT_TRUE(s->isTarget("last") && s->isTarget("cheap"));
  s->changeTarget("cheap", false);
  EXPECT_FALSE(d->target_cheap);
  s->changeTarget("specific", true, d);
  EXPECT_FALSE(s->isTarget("specific"));
}

TEST_F(State_BattleUnitsTest, SaveCopiesTheSettingsToTheHeroOnlyAsSpelt) {
  // Unlike the mode names, this word is matched with its case and anywhere in the text: "unsaved"
  // contains "save" and saves, while "Save" does not.
  for (const char* word : {"Save", "save", "unsaved"}) {
    auto s = battle();
    // The hero is shared by the three battles, so its defaults are put back each time; otherwise a
    // save from one word would show up under the next.
    ox->default_target_priority = "first";
    ox->default_target_cheap = false;
    auto d = place(*s, ox);
    s->_selectedDefender = d;
    s->changeTarget("weak");
    s->changeTarget("cheap", true);
    s->changeTarget(word);
    const bool saves = std::string(word) != "Save";
    // The stored name is the full "weakest", although the change was asked for as "weak".
    EXPECT_EQ(ox->default_target_priority.value_or(""), saves ? "weakest" : "first") << word;
    EXPECT_EQ(ox->default_target_cheap, saves) << word;
    // Takes the hero off the field so that the next word's battle can place it again.
    s->sellDefender(d);
  }
}

// --- starting formation ---

TEST_F(State_BattleUnitsTest, AFormationPlacesAndForceBoostsItsHeroesAndSkipsProtectedOnes) {
  auto s = battle();
  s->setMaxPSI(100000);
  auto layout = hub->battleLayout;
  layout->clear();
  auto entry = [&](const Ref<Character>& hero, int32_t x, int32_t y, int32_t boost) {
    auto e = make<BattleLayoutEntry>();
    e->charClass = hero->get_charClass();
    e->handle = hero->get_handle();
    // Formation squares are stored relative to the battlefield's origin. With an origin of 2,
    // column 8 would be stored as 6, and loading adds the 2 back.
    e->x = x - s->_battlefield->squareOriginX;
    e->y = y - s->_battlefield->squareOriginY;
    e->boost = boost;
    e->target->priority = "weakest";
    e->target->cheap = true;
    const auto id = BattleLayout::entryId(e->charClass, e->handle);
    layout->map[id] = e;
    // The order list is kept in step with the map, as both are parts of the formation.
    layout->order.push_back(id);
  };
  entry(ox, 8, 3, 3);
  entry(keeper, 9, 3, 1);
  entry(bow1, 10, 3, 1);
  // Placing, boosting and changing targets before the first wave normally write to the formation.
  // This snapshot shows that loading, which does all three, leaves it unchanged.
  auto before = layout->toXML().print();
  const double purse = s->psi;
  s->getEvent("confirm_formation", nullptr, Dynamic("affirm"));
  auto d = s->_battlefield->getDefender(ox);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->boost, 3) << "two boosts in one frame";
  EXPECT_EQ(d->target_priority, enums::TargetType::WEAKEST);
  EXPECT_TRUE(d->target_cheap);
  EXPECT_TRUE(s->_battlefield->getDefender(bow1));
  // The sum has both of the first hero's boosts at full price and no summon cost for the protected
  // hero, whose entry is skipped.
  EXPECT_DOUBLE_EQ(s->psi, purse - summonCost(ox) - boostCost(ox, 2) - boostCost(ox, 3) -
                               summonCost(bow1));
  EXPECT_FALSE(s->_selectedDefender);
  EXPECT_FALSE(layout->locked);
  EXPECT_EQ(layout->toXML().print(), before) << "loading records nothing back";
}

TEST_F(State_BattleUnitsTest, TheOfferIsMadeOnceAndARefusalClearsTheFormation) {
  auto s = battle();
  auto layout = hub->battleLayout;
  // A formation from an earlier battle.
  auto e = make<BattleLayoutEntry>();
  e->charClass = ox->get_charClass();
  e->handle = ox->get_handle();
  layout->map[BattleLayout::entryId(e->charClass, e->handle)] = e;
  s->showPromptBattleLayout = true;
  s->promptBattleLayout();
  EXPECT_FALSE(s->showPromptBattleLayout);
  // The popup becomes the sub-state on the next step, so it cannot be looked for right after the
  // request.
  step();
  auto popup = vellum::core::cast<Popup_Confirmation>(s->subState);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->get_eventCode(), "confirm_formation");
  // The same answer sent under another event code must not be taken as consent to quit.
  s->getEvent("quit", nullptr, Dynamic("affirm"));
  EXPECT_FALSE(s->get_destroyed()) << "\"affirm\" answers the formation only";
  s->getEvent("confirm_formation", nullptr, Dynamic("no"));
  EXPECT_TRUE(layout->isEmpty());
}

// --- items and rules ---

TEST_F(State_BattleUnitsTest, ItemAbilitiesApplyInTheirPassOnTheirDifficulty) {
  auto s = battle();
  auto menu = make<MuteProbeMenu>(0.0, 0.0);
  s->_mcguffinMenu = menu;
  auto mute = make<SpecialRule>();
  mute->type = enums::SpecialAbilityType::RULE;
  mute->rule = enums::SpecialRuleType::MUTE;
  // This difficulty does not name the battle's own, yet the rule is expected to apply, in contrast
  // to the "Easy" one below.
  mute->difficulty = "unknown";
  auto hardOnly = make<SpecialRule>();
  hardOnly->type = enums::SpecialAbilityType::RULE;
  hardOnly->rule = enums::SpecialRuleType::PERMADEATH;
  hardOnly->difficulty = "Easy";
  // This local hides the fixture's helper of the same name for the rest of the test.
  auto place = make<RecordingPlacement>();
  place->type = enums::SpecialAbilityType::PLACE_INTERACTIVE;
  place->difficulty = "easy";
  auto item = make<Item>();
  // The null here and the null item in the next list stand for empty slots, which the set-up has
  // to step over.
  item->specials = std::make_shared<Item::Specials>(Item::Specials{mute, hardOnly, place, nullptr});
  s->_mcguffin->items = std::make_shared<std::vector<Ref<Item>>>(std::vector<Ref<Item>>{nullptr, item});
  // With no rules object present, the early pass has to create one before it can add a rule.
  s->_rules = nullptr;
  s->setupMcguffinItems(true);
  ASSERT_TRUE(s->_rules);
  EXPECT_TRUE(s->checkRule(enums::SpecialRuleType::MUTE));
  EXPECT_FALSE(s->checkRule(enums::SpecialRuleType::PERMADEATH)) << "\"Easy\" is not \"easy\"";
  EXPECT_EQ(place->calls, 0) << "the early pass places nothing";
  EXPECT_EQ(menu->disabled, 1) << "MUTE takes the spells away";
  // Emptied so that a rule added by the late pass would be noticed.
  s->_rules->rules.clear();
  s->setupMcguffinItems(false);
  EXPECT_EQ(place->calls, 1);
  EXPECT_FALSE(s->checkRule(enums::SpecialRuleType::MUTE)) << "the late pass adds no rule";
}

TEST_F(State_BattleUnitsTest, InteractivesAreOfferedTheLegalSquaresAroundTheHeroColumnByColumn) {
  auto s = battle();
  auto hero = s->_model->get__mcguffin();
  ASSERT_TRUE(hero);
  const int32_t x = Conventions::toInt(hero->get_locX()), y = Conventions::toInt(hero->get_locY());
  auto place = make<RecordingPlacement>();
  s->placeInteractive(place);
  // Built with the column in the outer loop, the order in which the squares must be offered: (x-1,
  // y-1), (x-1, y), (x-1, y+1), then column x. Comparing vectors checks the order as well as the
  // contents. The hero's own square is put to the same legality test as its neighbours.
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if (s->_battlefield->isSquareLegal(x + dx, y + dy)) expected.emplace_back(x + dx, y + dy);
  EXPECT_EQ(place->offered, expected);
  // Two empty lists would be equal too, so this makes sure the comparison had something to
  // compare.
  ASSERT_FALSE(expected.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil
