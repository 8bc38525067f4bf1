/*
 * Builds defenders with chosen passives, items and attacks and checks how these change the attack
 * list, the stats and the reaction to hits. Most cases fill in the hero record and the class
 * first, because passives and item specials are already worked into the defender's attacks when
 * defender() returns. Results are read from the defender's own list_attacks and cStats, from the
 * signals the fixture records, or from a listener on the battle model. Where several rows run
 * against one defender, they share its health and flags, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "DefenderFixture.h"
#include "vellum/core/Trace.h"
#include "vexil/enums/DamageSignal.h"
#include "vexil/items/Item.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"

namespace com::corvanta::vexil::test {
namespace {

using enums::DefenderSignal;
using Flavors = CreatureAttack::Flavors;

// Records the tutorial triggers it would send.
class RecordingDefender : public DefenderSprite {
 public:
  // One entry per call in the form "name:first,second", so a low health warning reads
  // "weak_defender:berserker,ox".
  std::vector<std::string> triggers;
  void tutTrigger(const std::string& name, const std::vector<std::string>& params) override {
    // A list that is not empty needs at least two entries, as both are read by index.
    triggers.push_back(name + ":" + (params.empty() ? "" : params[0] + "," + params[1]));
  }
};

class DefenderPassivesTest : public DefenderFixture {
 protected:
  // A passive skill with these info pairs and level rows.
  static Ref<Skill> passive(const std::string& name,
                            std::vector<std::pair<std::string, std::string>> info,
                            const Rows& levels) {
    // The pairs are pushed in the order given, which matters when a key occurs twice, as "attack"
    // does in the "frost" passive.
    auto s = make<Skill>();
    s->name = name;
    s->skillInfo = ArrayStringPair::_new();
    for (const auto& [a, b] : info) ArrayStringPair::push(s->skillInfo, a, b);
    s->levelStats = grid(levels);
    return s;
  }
  // The berserker's class with these passives.
  Ref<CharacterClass> withPassives(std::vector<Ref<Skill>> skills) {
    // The order of the skills is kept, and the second list given to learned() refers to them by
    // that position.
    auto tree = make<SkillTree>();
    tree->passives = std::make_shared<SkillTree::Skills>(std::move(skills));
    return make<CharacterClass>("berserker", "berserker", nullptr, nullptr, 40.0, 1.5, 0.0,
                                std::string("circle"), std::nullopt, tree);
  }
  // Gives the first match, and null both for an attack without a list and for a list without the
  // name.
  static Ref<CreatureAttackFlavor> named(const Ref<CreatureAttack>& a, const std::string& name) {
    if (!a->list_flavors) return nullptr;
    for (const auto& f : *a->list_flavors)
      if (f->flavor == name) return f;
    return nullptr;
  }
  // Counts duplicates, which named() would hide; a null list counts as 0.
  static int count(const std::shared_ptr<Flavors>& list, const std::string& name) {
    int n = 0;
    if (list)
      for (const auto& f : *list) n += f->flavor == name;
    return n;
  }
};

TEST_F(DefenderPassivesTest, LearnedFlavourPassivesGiveTheirAttacksCopiesOfTheirFlavour) {
  using P = std::vector<std::pair<std::string, std::string>>;
  // Two passives should take effect and the other four each lack one condition: the type, a
  // learned level, an attack pair, or an entry in the learned list.
  auto c = withPassives({
      passive("embers", P{{"type", "flavor"}, {"flav", "burn"}, {"attack", "cleave"}},
              {{{"amount", "2"}, {"time", "3"}, {"rate", "0.5"}}}),
      passive("frost", P{{"type", "flavor"}, {"attack", "bash"}, {"flav", "chill"}, {"attack", "all"}},
              {{{"amount", "1"}}, {{"amount", "4"}, {"time", "2"}, {"rate", "x"}}}),
      passive("hide", P{{"type", "stat_boost"}, {"flav", "stun"}, {"attack", "all"}}, {{}}),
      passive("unlearned", P{{"type", "flavor"}, {"flav", "poison"}, {"attack", "all"}}, {{}}),
      passive("no_attack", P{{"type", "flavor"}, {"flav", "stun"}}, {{}}),
      passive("beyond", P{{"type", "flavor"}, {"flav", "toxic"}, {"attack", "all"}}, {{}}),
  });
  // By position, embers is at level 1, frost at 2, hide at 1, unlearned at 0 and no_attack at 1.
  // The list ends there, so "beyond" has no entry at all.
  ox->skillLevels = learned({1}, {1, 2, 1, 0, 1});
  std::string log;
  // The message about the bad rate is written while the defender is set up, so the trace has to be
  // caught before that. The lambda refers to the local log and is therefore taken out again right
  // afterwards.
  vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
    log += v.asString() + "\n";
  });
  auto d = defender(params(ox, {attack("cleave"), attack("bash"), attack("cleave")}, c));
  vellum::core::Trace::set({});
  const auto& list = *d->list_attacks;
  auto burn0 = named(list[0], "burn"), burn2 = named(list[2], "burn");
  ASSERT_TRUE(burn0 && burn2) << "both attacks named cleave";
  EXPECT_NE(burn0, burn2) << "a copy each";
  EXPECT_EQ(burn0->amount, 2);
  EXPECT_EQ(burn0->time, 3);
  EXPECT_EQ(burn0->rate, 0.5);
  EXPECT_FALSE(named(list[1], "burn"));
  // Frost is at level 2, so its second row applies: amount 4 and time 2, not the 1 of the first
  // row.
  for (const auto& a : list) {
    auto chill = named(a, "chill");
    ASSERT_TRUE(chill) << "the later attack pair, \"all\", wins";
    EXPECT_EQ(chill->amount, 4) << "the learned level's row";
    EXPECT_EQ(chill->time, 2);
    EXPECT_EQ(chill->rate, 0) << "not a number gives 0";
    // "stun" covers both the passive of another type and the one without an attack pair; "poison"
    // covers level 0 and "toxic" the missing level.
    for (const char* none : {"stun", "poison", "toxic"}) EXPECT_FALSE(named(a, none)) << none;
  }
  EXPECT_NE(log.find("passive \"frost\": its \"rate\" is not a number"), std::string::npos) << log;
}

TEST_F(DefenderPassivesTest, ItemSpecialsStrengthenAugmentAndAddInItemOrder) {
  auto cleave = attack("cleave");
  // The attack and its splash part get separate burn objects, so an object they share later can
  // only come from the item that adds one.
  cleave->addFlavor(make<CreatureAttackFlavor>("burn", 5.0, 3.0));
  cleave->splashDamageAttack = make<CreatureAttack>("cleave", "splash");
  cleave->splashDamageAttack->addFlavor(make<CreatureAttackFlavor>("burn", 5.0, 3.0));
  auto bash = attack("bash");
  ox->items = std::make_shared<std::vector<Ref<Item>>>();
  // Item order decides the amounts: the first item turns the burn of 5 into 10, and the second
  // then adds a burn of 1 that the doubling no longer reaches.
  for (const char* special :
       {R"({"values":[{"value":"augment_flavor","flavor":"burn","amount":"x2"}]})",
        R"({"values":[{"value":"add_flavor","flavor":"burn","amount":1}]})",
        R"({"values":[{"value":"strong","flavor":"fire","type":"dodge","amount":0.5},)"
        R"({"value":"thorns","amount":0.5,"rate":2,"flavor":{"flavor":"pierce","amount":"1"}}]})"})
    ox->items->push_back(make<Item>("charm", "", enums::ItemClass::Accessory, "charm", 1.0, 1, 1,
                                    std::string(special)));
  // A null entry in the item list must be passed over without disturbing the set-up.
  ox->items->push_back(nullptr);
  auto d = defender(ox, {cleave, bash});
  auto mine = d->list_attacks->at(0);
  auto splash = mine->splashDamageAttack->list_flavors;
  ASSERT_EQ(count(mine->list_flavors, "burn"), 2);
  ASSERT_EQ(count(splash, "burn"), 2);
  EXPECT_EQ(mine->list_flavors->at(0)->amount, 10) << "augmented where present";
  EXPECT_EQ(splash->at(0)->amount, 10) << "and on the splash part";
  EXPECT_EQ(mine->list_flavors->at(1)->amount, 1) << "added later, not augmented";
  // Compares the pointers, so changing the added flavour through the attack also changes it for
  // the splash part.
  EXPECT_EQ(mine->list_flavors->at(1), splash->at(1)) << "one shared object";
  EXPECT_FALSE(d->list_attacks->at(1)->list_flavors) << "an attack without a list gets none";
  ASSERT_TRUE(d->cStats->strongs);
  ASSERT_EQ(d->cStats->strongs->size(), 1u);
  EXPECT_EQ(d->cStats->strongs->at(0).flavor, "fire");
  ASSERT_TRUE(d->thorns);
  EXPECT_EQ(d->thorns->size(), 1u);
  // Only equality is checked, not a number: "enemy" counts like "defender", and an unknown word
  // like no argument.
  EXPECT_EQ(d->countStrongs("enemy"), d->countStrongs("defender"));
  EXPECT_EQ(d->countStrongs(), d->countStrongs("anything"));
}

TEST_F(DefenderPassivesTest, ADamageFlavourIsUpdatedAddedOrResetButNeverRemoved) {
  auto d = make<DefenderSprite>();
  struct Case {
    bool own, splash;  // the flavour present there before
  };
  // Flavours present beforehand hold 9 in their numbers, which tells an untouched one from one
  // updated to 2, 3 and 4.
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.own << c.splash);
    auto a = make<CreatureAttack>("hit");
    a->list_flavors = std::make_shared<Flavors>();
    a->splashDamageAttack = make<CreatureAttack>("hit");
    a->splashDamageAttack->list_flavors = std::make_shared<Flavors>();
    if (c.own) a->list_flavors->push_back(make<CreatureAttackFlavor>("inspired", 9.0, 9.0, 9.0));
    if (c.splash)
      a->splashDamageAttack->list_flavors->push_back(
          make<CreatureAttackFlavor>("inspired", 9.0, 9.0, 9.0));
    d->checkForDamageFlavor(true, a, "inspired", 2, 3, 4, "beast", 5);
    auto own = named(a, "inspired"), far = named(a->splashDamageAttack, "inspired");
    // Found on the attack: only it changes; found on the splash part only: only that one;
    // found nowhere: both get a new one.
    ASSERT_EQ(static_cast<bool>(own), c.own || !c.splash);
    ASSERT_TRUE(far);
    if (own) {
      EXPECT_EQ(own->amount, 2);
      EXPECT_EQ(own->amount2, 5);
      EXPECT_EQ(own->vs_type, "beast");
    }
    // When both parts have the flavour the splash one is not updated and keeps its 9; in the other
    // two cases it holds the new values.
    EXPECT_EQ(far->amount, c.own ? 9 : 2);
    EXPECT_EQ(far->rate, c.own ? 9 : 4);
    // Switching off reaches further than switching on: in the first case the splash flavour still
    // holds 9, and it is reset along with the attack's own.
    d->checkForDamageFlavor(false, a, "inspired");
    for (const auto& f : {own, far}) {
      if (!f) continue;
      EXPECT_EQ(f->amount, 1);
      EXPECT_EQ(f->time, 0);
      EXPECT_EQ(f->rate, 0);
      EXPECT_EQ(f->vs_type, "");
      // The splash flavour of the first case never received the 5, so its amount2 is still 0.
      EXPECT_EQ(f->amount2, f == far && c.own ? 0 : 5) << "amount2 is kept";
    }
    EXPECT_EQ(count(a->list_flavors, "inspired"), own ? 1 : 0);
  }
}

TEST_F(DefenderPassivesTest, EveryHitSignalsDamagedAndWoundingHitsBelowHalfWarn) {
  auto d = defender<RecordingDefender>(params(ox));
  const double full = d->get_maxHealth();
  ASSERT_GT(full, 0);
  struct Hit {
    double damage;
    bool warns;
  };
  // Down to 0.6, nothing; a hit of 0 below half, nothing; below half, every hit warns.
  const double first = full * 0.4;
  // The hits add up on one defender: health goes from full to 0.6, then 0.4, stays there for the
  // hit of 0, and loses one more point.
  for (const Hit& h : {Hit{first, false}, Hit{full * 0.2, true}, Hit{0, false}, Hit{1, true}}) {
    SCOPED_TRACE(h.damage);
    // Both records are compared as whole lists, so what the previous hit left has to go first.
    signals.clear();
    d->triggers.clear();
    d->takeDamage(h.damage, nullptr, false, false, false, false, 0, true, true, false, nullptr);
    EXPECT_EQ(signals, std::vector<DefenderSignal>{DefenderSignal::DAMAGED});
    EXPECT_EQ(d->triggers, h.warns ? std::vector<std::string>{"weak_defender:berserker,ox"}
                                   : std::vector<std::string>{});
  }
}

TEST_F(DefenderPassivesTest, AReadyCounterAnswersAMeleeHitInsteadOfTakingIt) {
  std::vector<int32_t> kinds;
  model->signalDamage->add(BattleModel::DamageSignal::Listener(
      [&](int32_t kind, double, Ref<CreatureSprite>) {
        // The landed hit's own numbers aside.
        if (kind == enums::DamageSignal::COUNTER) kinds.push_back(kind);
      }));
  // Makes a new object on each call, so the defender gets two distinct counters.
  auto counter = [&] {
    auto a = attack("riposte");
    a->is_counter = true;
    return a;
  };
  ox->skillLevels = learned({1});
  auto d = defender(ox, {counter(), counter(), attack("cleave")});
  // With no dodge left, the cases that expect lower health cannot fail because the hit was dodged.
  d->cStats->dodge = 0;
  d->fixDodge();
  // The cleave is ready too but is no counter, so 2 answers rather than 3 show that readiness
  // alone is not enough.
  for (const auto& a : *d->list_attacks) a->ready = true;
  auto rat = make<CreatureSprite>();
  auto hit = make<CreatureAttack>("bite", "melee");
  hit->final_damage = 5;
  struct Case {
    bool countering, ratAlive;
    int counters;
  };
  // A counter needs both the countering state and a living attacker; if either is absent, the hit
  // lands and costs health.
  for (const Case& c : {Case{true, true, 2}, Case{false, true, 0}, Case{true, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.countering << c.ratAlive);
    kinds.clear();
    d->isCountering = c.countering;
    rat->set_alive(c.ratAlive);
    // The first case sets this, so it is cleared for the later ones that expect it to stay unset.
    d->jerkWhoHitMe = nullptr;
    const double before = d->health;
    d->hitByMelee(hit, rat);
    EXPECT_EQ(kinds.size(), static_cast<size_t>(c.counters)) << "one a ready counter attack";
    EXPECT_EQ(d->jerkWhoHitMe == rat, c.counters > 0);
    if (c.counters > 0)
      EXPECT_EQ(d->health, before) << "the hit does not land";
    else
      EXPECT_LT(d->health, before);
  }
}

}  // namespace
}  // namespace com::corvanta::vexil::test
