/*
 * Tests how a defender picks and casts a heal. updateHealTargets fills the two friend lists;
 * updateAttacksTryHeal weighs them with curr_heal, curr_attack and target_priority and leaves its
 * decision as flags in atk; tryHeal then makes the attack pending, and the sweet frame applies it.
 * Most tests set these fields by hand to enter the chain at one step. The flags persist between
 * calls, so they are reset before updateAttacksTryHeal runs again.
 */
#include <gtest/gtest.h>

#include "DefenderAttackFixture.h"
#include "vexil/enums/TargetType.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil::test {
namespace {

using TT = enums::TargetType;
using Defenders = DefenderSprite::Defenders;

class DefenderHealTest : public DefenderAttackFixture {
 protected:
  // Health at that share of the maximum; wounded below it.
  static void hurtTo(const Ref<DefenderSprite>& d, double fraction) {
    // The share is taken of hp as it stands now, so a later change to hp leaves health alone. The
    // triage test relies on this when it zeroes hp afterwards.
    d->health = d->cStats->hp * fraction;
    d->wounded = fraction < 1;
  }
  Ref<CreatureAttack> healOf(const std::string& type = CreatureAttack::SPLASH, double priority = 1) {
    auto a = attackOf("mend", type, "attack", 1, 1, priority);
    // attackOf builds an ordinary attack; this flag alone makes it a heal. The fixed name "mend"
    // lets tests find it in the attack list.
    a->isHeal = true;
    return a;
  }
};

TEST_F(DefenderHealTest, TriagePutsTheMostHurtFirstAndKeepsEqualsInTheirOrder) {
  std::vector<Ref<DefenderSprite>> f;
  for (int i = 0; i < 6; ++i) f.push_back(defender(params(ox)));
  hurtTo(f[0], 1);
  hurtTo(f[1], 0.6);
  hurtTo(f[2], 0.3);
  hurtTo(f[3], 1);
  hurtTo(f[4], 0.5);
  f[4]->cStats->hp = 0;  // no maximum: counts as fraction 0
  hurtTo(f[5], 0.3);
  auto healer = f[0];
  healer->list_friends = std::make_shared<Defenders>(Defenders{f[0], f[1], f[2], f[3], f[4], f[5]});
  healer->updateTriage();
  // The shares of f[0] to f[5] are 1, 0.6, 0.3, 1, 0 and 0.3. So f[4] leads, f[2] and f[5] tie and
  // keep their list order, f[1] follows, and the unhurt f[0] and f[3] close the list.
  EXPECT_EQ(*healer->list_friends, (Defenders{f[4], f[2], f[5], f[1], f[0], f[3]}));
  // A negative result puts the first argument ahead. A null defender goes behind a present one on
  // whichever side it stands.
  EXPECT_EQ(healer->triage(nullptr, f[1]), 1);
  EXPECT_EQ(healer->triage(f[1], nullptr), -1);
  EXPECT_EQ(healer->triage(f[2], f[1]), -1) << "30 % before 60 %";
  EXPECT_EQ(healer->triage(f[0], f[1]), 1) << "wounded before unhurt";
  EXPECT_EQ(healer->triage(f[0], f[3]), 0);
}

TEST_F(DefenderHealTest, FriendListsHoldTheLivingInReachAndNeverTheProtectedHero) {
  auto hero = model->get__mcguffin();
  // Without a hero on the field the searches below would find nothing and pass for the wrong
  // reason.
  ASSERT_TRUE(hero);
  auto healer = placed({healOf()}, 6, 5);
  auto near = placed({}, 7, 5, nullptr, bow1), far = placed({}, 15, 5, nullptr, bow2);
  healer->updateHealTargets();
  // The healer is at distance 0 from itself and counts as its own friend. The far one, nine
  // squares off, appears only in list_all_friends, which ignores reach.
  EXPECT_EQ(*healer->list_friends, (Defenders{healer, near}));
  EXPECT_EQ(healer->list_all_friends->size(), 3u);
  for (const auto& list : {healer->list_friends, healer->list_all_friends})
    EXPECT_EQ(std::find(list->begin(), list->end(), hero), list->end());
  // With an inner ring the healer's own centre is out of reach.
  healer->zone->set_min_radius(0.5);
  // The lists are rebuilt only by this call; a changed zone or a dying friend does not show in
  // them before it.
  healer->updateHealTargets();
  EXPECT_EQ(*healer->list_friends, (Defenders{near}));
  // The dying are left out.
  near->dying = true;
  healer->updateHealTargets();
  // The inner ring still shuts out the healer, so nobody remains once near is dying.
  EXPECT_TRUE(healer->list_friends->empty());
  EXPECT_EQ(*healer->list_all_friends, (Defenders{healer, far}));
}

TEST_F(DefenderHealTest, TheHealBranchFollowsTheTargetPriority) {
  struct Case {
    const char* name;
    const char* healType;
    int32_t mode;
    double healPriority;
    bool friendHurt, healerAlone;
    bool doTryHeal, doTryAttack, hasHurtFriend;
  };
  const char* plain = CreatureAttack::SPLASH;
  const char* all = CreatureAttack::HEAL_ATTACK_ALL;
  // Under BOTH the heal goes first unless its priority is lower than the strike's: 0.5 loses, an
  // equal 1 wins. hasHurtFriend is expected only under HEAL; the FIGHT and BOTH rows with a
  // wounded friend leave it false.
  const Case cases[] = {
      {"heal, hurt", plain, TT::HEAL, 1, true, false, true, false, true},
      {"heal, none hurt", plain, TT::HEAL, 1, false, false, false, true, false},
      {"fight", plain, TT::FIGHT, 1, true, false, false, true, false},
      {"both, heal weaker", plain, TT::BOTH, 0.5, true, false, false, true, false},
      {"both, heal as strong", plain, TT::BOTH, 1, true, false, true, false, false},
      {"other mode", plain, TT::FIRST, 1, true, false, false, false, false},
      {"all, heal, hurt", all, TT::HEAL, 1, true, false, true, false, true},
      {"all, heal, healer alone", all, TT::HEAL, 1, false, true, false, true, false},
      {"all, heal, none hurt", all, TT::HEAL, 1, false, false, false, true, false},
      {"all, fight", all, TT::FIGHT, 1, false, false, true, false, false},
  };
  int32_t x = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = placed({healOf(c.healType, c.healPriority), attackOf("cleave", "melee", "attack")}, x, 5);
    x += 3;
    auto other = defender(params(bow1));
    // The attack list need not keep the order given to placed: a heal of priority 0.5 ends up
    // behind the strike. The name decides which index is which.
    d->curr_heal = own(d, d->list_attacks->at(0)->name == "mend" ? 0 : 1);
    d->curr_attack = own(d, d->list_attacks->at(0)->name == "mend" ? 1 : 0);
    d->target_priority = c.mode;
    hurtTo(c.healerAlone ? d : other, c.friendHurt ? 0.5 : 1);
    // Set by hand instead of through updateHealTargets, so neither reach nor the defenders of
    // earlier cases affect the decision.
    d->list_friends = std::make_shared<Defenders>(c.healerAlone ? Defenders{d} : Defenders{other, d});
    auto& v = *d->atk;
    v.reset();
    d->updateAttacksTryHeal(v);
    EXPECT_EQ(v.doTryHeal, c.doTryHeal);
    EXPECT_EQ(v.doTryAttack, c.doTryAttack);
    EXPECT_EQ(v.hasHurtFriend, c.hasHurtFriend);
  }
  // Without a heal: attack; without friend lists: nothing; without an attack: heal.
  auto d = placed({healOf()}, x, 5);
  auto& v = *d->atk;
  v.reset();
  d->updateAttacksTryHeal(v);
  EXPECT_TRUE(v.doTryAttack && !v.doTryHeal);
  d->curr_heal = own(d);
  v.reset();
  d->updateAttacksTryHeal(v);
  EXPECT_FALSE(v.doTryAttack || v.doTryHeal);
  // An empty list is not the same as a null one: null stops both branches, while an empty list
  // lets the heal through.
  d->list_friends = std::make_shared<Defenders>();
  v.reset();
  d->updateAttacksTryHeal(v);
  EXPECT_TRUE(v.doTryHeal && !v.doTryAttack);
}

TEST_F(DefenderHealTest, AnInspiringHealWithNobodyHurtIsCastOnlyForAnEngagedFriend) {
  auto d = placed({healOf(CreatureAttack::HEAL_ATTACK_ALL)});
  auto heal = own(d);
  heal->addFlavor(
      make<CreatureAttackFlavor>("inspire", 1.0, 0.0, 0.0, std::string(), 0.0, std::string()));
  heal->ready = true;
  auto other = placed({}, 7, 5, nullptr, bow1);
  d->target_priority = TT::HEAL;
  d->updateHealTargets();
  d->curr_heal = heal;
  auto& v = *d->atk;
  v.reset();
  d->updateAttacksTryHeal(v);
  EXPECT_TRUE(v.hasInspire);
  // Forced on, so that the cast step is tested whatever the decision step concluded.
  v.doTryHeal = true;
  d->updateAttacksTryHealDoIt(v);
  EXPECT_FALSE(heal->pending) << "nobody hurt, nobody engaged";
  other->has_any_targets = true;
  // The same flags are used again without a new decision: whether a friend is engaged is looked up
  // at the moment of the cast.
  d->updateAttacksTryHealDoIt(v);
  EXPECT_TRUE(heal->pending);
  EXPECT_TRUE(d->attackAnimating);
}

TEST_F(DefenderHealTest, APlainHealNeedsSomeoneWoundedAndAHealOnItselfFacesDown) {
  auto d = placed({healOf()});
  auto heal = own(d);
  heal->ready = true;
  d->list_friends = std::make_shared<Defenders>(Defenders{d});
  // The only friend is unhurt and has no targets, so both the plain and the inspire mode refuse,
  // although the heal is ready.
  for (const char* mode : {"", "inspire"}) {
    d->tryHeal(heal, mode);
    EXPECT_FALSE(heal->pending) << mode;
  }
  hurtTo(d, 0.5);
  const double before = d->health;
  d->targetString = "_none";
  d->curr_heal = heal;
  heal->single_target = true;
  d->tryHeal(heal);
  EXPECT_TRUE(heal->pending);
  EXPECT_EQ(d->animation->get_name(), "attack_down");
  EXPECT_DOUBLE_EQ(heal->final_damage, heal->attack_mult * d->cStats->attack);
  EXPECT_FALSE(d->curr_heal) << "a single-target heal is chosen afresh next time";
  // Applied at the sweet frame, to the first living friend.
  d->onSweetFrame("attack_down", "hit", 0, 0);
  EXPECT_GT(d->health, before);
}

TEST_F(DefenderHealTest, AStepWithoutAnEnemyToStrikeHealsInstead) {
  auto d = placed({healOf(CreatureAttack::SPLASH, 0.5), attackOf("cleave", "melee", "attack")});
  auto other = placed({}, 7, 5, nullptr, bow1);
  auto heal = own(d, 1), cleave = own(d, 0);
  ASSERT_EQ(heal->name, "mend");
  heal->ready = cleave->ready = true;
  d->target_priority = TT::BOTH;  // the weaker heal: attack first
  d->curr_attack = cleave;
  d->updateHealTargets();
  hurtTo(other, 0.4);
  d->updateAttacks(0.1);  // the cooldown pass picks the heal
  ASSERT_EQ(d->curr_heal, heal);
  // The strike is tried first because the heal is weaker. With no target it fails, and the heal
  // starts within the same step instead of waiting for the next one.
  d->updateAttacks(0.1);
  EXPECT_FALSE(cleave->pending) << "nobody to strike";
  EXPECT_TRUE(heal->pending) << "so the step heals";
  EXPECT_EQ(d->animation->get_name(), "attack_right") << "facing the friend";
}

TEST_F(DefenderHealTest, RemoveDuplicatesKeepsTheFirstOfEachAndDropsTheMissing) {
  auto a = defender(params(ox)), b = defender(params(bow1));
  auto list = std::make_shared<Defenders>(Defenders{a, b, a, nullptr, b});
  // The list is edited in place and handed back, so other holders of the pointer see the shortened
  // list too.
  EXPECT_EQ(DefenderSprite::removeDuplicates(list), list) << "the same list";
  EXPECT_EQ(*list, (Defenders{a, b}));
  auto empty = std::make_shared<Defenders>(Defenders{nullptr, nullptr});
  EXPECT_TRUE(DefenderSprite::removeDuplicates(empty)->empty());
}

}  // namespace
}  // namespace com::corvanta::vexil::test
