/*
 * Checks a creature through its life, from setup, cropping and facing to fading, death and reuse,
 * and then how its strengths, weaknesses and immunities answer a hit. The fixture's creature()
 * returns one that has been through setup, while tests that need no stats or graphics make a bare
 * CreatureSprite. Tests of the stat rules change the params' stats before building the creature
 * from them. Several tests write static state, namely the id counter, the clock, the engine's
 * generator and the OmniData lists, so each sets the value it relies on first.
 */
#include "vexil/creatures/CreatureSprite.h"

#include <gtest/gtest.h>

#include "vexil/CreatureFixture.h"

#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/AssetFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/AnimSweetSpot.h"
#include "kite/editors/EntityGraphicsTestUtil.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/CreatureParams.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/data/OmniData.h"
#include "vexil/spells/CreatureAttackFlavor.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/util/GameClock.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Flavors = CreatureSprite::Flavors;
using CreatureSpriteTest = testing::CreatureFixture;

// Counts the hooks the death and the fade call.
class Watched : public CreatureSprite {
 public:
  int effects = 0;
  int ends = 0;
  std::vector<std::string> shown;
  // Still runs the base method, so a death under test builds its real effect as well as being
  // recorded.
  Ref<kite::KtSprite> showEffect(const std::string& name, bool flag, bool front) override {
    shown.push_back(name);
    return CreatureSprite::showEffect(name, flag, front);
  }
  // Replaces the base hook without calling it; the count alone tells how often the fade reached
  // its end.
  void justBeforeEndFade() override { ++ends; }
};

// Health starts at the stat block's hp, and the zone points back to its creature. Type names are
// matched with their case, so "Vermin" is not "vermin".
TEST_F(CreatureSpriteTest, SetupGivesAZoneStatsHealthTypesAndTheFrame) {
  auto c = creature();
  EXPECT_TRUE(c->alive);
  EXPECT_EQ(c->graphicName, "rat");
  EXPECT_EQ(c->health, 200);
  EXPECT_EQ(c->get_maxHealth(), 200);
  ASSERT_TRUE(c->zone);
  EXPECT_EQ(c->zone->radius, 2);
  EXPECT_EQ(c->zone->min_radius, 0);
  EXPECT_EQ(c->zone->ptr_owner, c);
  EXPECT_EQ(c->baseHeight, 41);
  EXPECT_TRUE(c->checkHasType("vermin"));
  EXPECT_FALSE(c->checkHasType("Vermin"));
  EXPECT_EQ(c->battleObjectType, "unknown");
  // A stat block given to the setup wins over the parameters'.
  auto own = make<CreatureStats>();
  own->hp = 35;
  // Held from the first setup to prove that the second one reuses the same object and does not
  // build another.
  auto zone = c->zone;
  c->setupCreature(params(), nullptr, own);
  EXPECT_EQ(c->cStats, own);
  EXPECT_EQ(c->health, 35);
  EXPECT_EQ(c->zone, zone) << "the zone is kept for the next life";
}

// Setup revives the creature before it looks at the graphics, and creates the zone and takes the
// stats only after that. A caller that catches the error is therefore left with a living creature
// that has neither.
TEST_F(CreatureSpriteTest, SetupWithoutGraphicsFailsAfterItsFirstSteps) {
  auto p = params();
  p->graphics = nullptr;
  auto c = make<CreatureSprite>();
  // Both flags start at the opposite of what is expected, so the checks after the throw show that
  // setup itself changed them.
  c->dying = true;
  c->set_alive(false);
  try {
    c->setupCreature(p);
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "can't load graphics!");
  }
  EXPECT_FALSE(c->dying);
  EXPECT_TRUE(c->alive);
  EXPECT_FALSE(c->zone || c->cStats);
}

// The fraction is held between 0 and 1 and the pixels are cut down to a whole number: 0.5 of 41 is
// 20.5 and sinks the body by 20, while 3 counts as 1 and hides the full 41. The offset moves by
// the same number of pixels, and a crop of 0 pixels leaves both flag and dirty unset.
TEST_F(CreatureSpriteTest, CropSinksTheBodyByAWholeNumberOfPixels) {
  struct Case {
    double fraction;
    int32_t pixels;
    bool flag;
  };
  for (const Case& k : {Case{0.5, 20, true}, Case{-0.5, 0, false}, Case{3, 41, true},
                        Case{0, 0, false}}) {
    SCOPED_TRACE(k.fraction);
    auto c = creature();
    ASSERT_EQ(c->get_height(), 41);
    const double base = c->baseOffsetY;
    // Cleared by hand so that a mark left over from setup can't pass for one made by the crop.
    c->dirty = false;
    EXPECT_EQ(c->cropHeight(k.fraction), 41 - k.pixels);
    EXPECT_EQ(c->cropPixels, k.pixels);
    EXPECT_EQ(c->cropFlag, k.flag);
    EXPECT_EQ(c->dirty, k.pixels != 0);
    EXPECT_EQ(c->offset->y, base - k.pixels);
    EXPECT_EQ(c->get_croppedHeight(), 41 - k.pixels);
    c->dirty = false;
    c->cropHeight(k.fraction);
    EXPECT_FALSE(c->dirty) << "the same crop again marks nothing";
  }
  // A new animation frame keeps the crop.
  auto c = creature();
  c->cropHeight(0.5);
  c->animation->play("idle_naked", true);
  // The clock is static, so it is put back to 0 right after the update to keep this step out of
  // later tests.
  GameClock::elapsed = 0.25;
  c->update(0.25);
  GameClock::elapsed = 0;
  // Proves that the animation has moved on, so the height below belongs to a new frame. It is 41 -
  // 20 = 21.
  EXPECT_NE(c->animation->frameIndex, 0);
  EXPECT_EQ(c->_frame->frame->height, 21);
}

// The creature stands at 5,5. A target at 8,6 is 3 across and 1 down, so the facing is 1,0. At 3,3
// both distances are 2 and the tie goes to the vertical axis, giving 0,-1. A target on the same
// spot gives 0,0.
TEST_F(CreatureSpriteTest, TargetFacingPointsAlongTheLongerAxis) {
  struct Case {
    double tx, ty, fx, fy;
  };
  for (const Case& k : {Case{3, 3, 0, -1}, Case{8, 6, 1, 0}, Case{5, 5, 0, 0}, Case{2, 5, -1, 0},
                        Case{5, 7, 0, 1}}) {
    auto c = make<CreatureSprite>();
    auto t = make<CreatureSprite>();
    c->currLoc->set(5, 5);
    t->currLoc->set(k.tx, k.ty);
    auto f = c->getTargetFacing(t);
    EXPECT_EQ(f->x, k.fx) << k.tx << "," << k.ty;
    EXPECT_EQ(f->y, k.fy) << k.tx << "," << k.ty;
    // Compares references, not coordinates: a caller may change the point it got without
    // disturbing the next one.
    EXPECT_NE(c->getTargetFacing(t), f) << "a new point each call";
  }
}

// A fade of 2 seconds loses 0.25 per half second and reaches 0 on the fourth update. The two
// further updates neither take alpha below 0 nor call the hook again. These steps are exact in
// binary, so the list can be compared for equality.
TEST_F(CreatureSpriteTest, AFadeEndsOnceAtZero) {
  auto c = creature<Watched>();
  c->startFade(2);
  std::vector<double> alphas;
  for (int i = 0; i < 6; ++i) {
    c->updateFromModelEvenIfDying(0.5);
    alphas.push_back(c->alpha);
  }
  EXPECT_EQ(alphas, (std::vector<double>{0.75, 0.5, 0.25, 0, 0, 0}));
  EXPECT_EQ(c->ends, 1);
  EXPECT_FALSE(c->isFading);
  // The fade only raises this flag when it finishes; the creature stays visible until someone
  // calls endFade.
  EXPECT_TRUE(c->endFadeNextFrame);
  EXPECT_TRUE(c->visible) << "endFade is the caller's";
  c->endFade();
  EXPECT_FALSE(c->visible);
  EXPECT_EQ(c->fadeRate, 0);
}

// The id takes the counter's present value and then raises it, so the first creature after a zero
// is creature_0. The counter is static and shared by the whole class.
TEST_F(CreatureSpriteTest, IdsCountOnAcrossCreatures) {
  CreatureSprite::ID_COUNT = 0;
  auto a = make<CreatureSprite>();
  auto b = make<EnemySprite>();
  a->assignID();
  EXPECT_EQ(a->unique_id, "creature_0");
  EXPECT_EQ(CreatureSprite::ID_COUNT, 1);
  // The qualified call bypasses virtual dispatch, so the base numbering runs on an EnemySprite and
  // draws from the same counter.
  b->CreatureSprite::assignID();
  EXPECT_EQ(b->unique_id, "creature_1");
  CreatureSprite::ID_COUNT = 7;
  kite::KtG::resetToStart();
  EXPECT_EQ(CreatureSprite::ID_COUNT, 0) << "the hub's reset puts the counter back";
}

TEST_F(CreatureSpriteTest, TheObjectProtocolGoesByName) {
  struct Case {
    const char* name;
    const char* value;
    bool start, result;
  };
  // "TRUE" and "1" read as true, and other text, even an empty string, writes false; those rows
  // start at true to make the write visible. The name itself must match in case, and a name such
  // as level that setValue does not handle is ignored.
  for (const Case& k : {Case{"dont_attack", "TRUE", false, true}, Case{"dont_attack", "1", false, true},
                        Case{"dont_attack", "yes", true, false}, Case{"dont_attack", "", true, false},
                        Case{"Dont_Attack", "true", false, false}, Case{"level", "true", false, false}}) {
    auto c = make<CreatureSprite>();
    c->dont_attack = k.start;
    vellum::core::Reflect::callMethod(*c, "setValue", {Dynamic(k.name), Dynamic(k.value)});
    EXPECT_EQ(c->dont_attack, k.result) << k.name << "=" << k.value;
    EXPECT_EQ(c->level, 0);
  }
  // The class is found by its dotted name, so renaming or moving it breaks such lookups without a
  // compile error.
  auto made = vellum::core::Reflect::createInstance("com.corvanta.vexil.EnemySprite");
  ASSERT_TRUE(made);
  EXPECT_TRUE(vellum::core::Reflect::is<CreatureSprite>(made.get()));
  EXPECT_EQ(made->getClass().simpleName(), "EnemySprite");
  vellum::core::Reflect::setProperty(*made, "dont_attack", Dynamic(true));
  vellum::core::Reflect::setField(*made, "walkOffsetX", Dynamic(0.5));
  EXPECT_EQ(vellum::core::Reflect::getField(*made, "battleObjectType"), Dynamic("enemy"));
  EXPECT_EQ(vellum::core::Reflect::getField(*made, "dont_attack"), Dynamic(true));
  // Reading apparentLocX returns the sum of location and walk offset, so a read by name reaches
  // computed properties as well as plain fields.
  EXPECT_EQ(vellum::core::Reflect::getField(*made, "apparentLocX"), Dynamic(0.5));
  EXPECT_EQ(vellum::core::Reflect::getField(*made, "hasImmunities"), Dynamic(false));
}

// The second startDeath does nothing more, so one death effect is shown. Effects die at once but
// stay members of their layers until kill empties those. The layer objects themselves survive for
// the next life.
TEST_F(CreatureSpriteTest, DeathShowsOnceAndKillEmptiesTheLayers) {
  auto c = creature<Watched>();
  auto front = make<kite::KtSprite>();
  auto back = make<kite::KtSprite>();
  c->effectGroup->add(front);
  c->effectGroup_back->add(back);
  c->startDeath();
  c->startDeath();
  EXPECT_EQ(c->shown, (std::vector<std::string>{"death"}));
  EXPECT_TRUE(c->dying);
  EXPECT_FALSE(c->show_body);
  EXPECT_FALSE(front->alive || back->alive) << "the effects are killed";
  // The size is still 1 because dead members are not removed here; code that walks the layer has
  // to expect them.
  EXPECT_EQ(c->effectGroup->get_members()->size(), 1u) << "showDeath leaves them in place";
  auto layers = c->effectGroup;
  c->kill();
  EXPECT_FALSE(c->alive || c->exists);
  EXPECT_TRUE(c->dying);
  EXPECT_EQ(c->effectGroup, layers) << "the layers are reused";
  EXPECT_EQ(c->effectGroup->get_members()->size(), 0u);
  EXPECT_EQ(c->effectGroup_back->get_members()->size(), 0u);
}

// A creature is reused by kill, then reset, then setupCreature. Reset brings back life, visibility
// and the body and clears dying, chill and the critical mark. Multipliers, alpha and the other
// status flags wait for the setup, so a creature that is reset but not set up still deals half
// damage here.
TEST_F(CreatureSpriteTest, ResetKeepsStatusStateThatTheNextSetupClears) {
  auto p = params();
  // Immunity to "damage" is what makes setup mark the creature invincible.
  p->stats->immune = std::make_shared<CreatureStats::Names>(CreatureStats::Names{"damage"});
  auto c = creature(p);
  EXPECT_TRUE(c->isInvincible);
  c->startDeath();
  c->isLit = c->isConfused = c->isInspired = c->isAnonymous = c->singleStunnedAlready = true;
  c->hasAnyStatus = c->isChilled = c->criticalHit = true;
  c->kill();
  // Set after the kill, so what the checks below find has passed through reset alone.
  c->mult_damage = c->mult_attack = c->anim_mult = c->mult_regen = 0.5;
  c->set_alpha(0.25);
  c->reset(10, 20);
  EXPECT_TRUE(c->alive && c->exists && c->visible && c->show_body);
  EXPECT_FALSE(c->dying || c->isChilled || c->criticalHit);
  EXPECT_EQ(c->x, 10);
  EXPECT_TRUE(c->isLit && c->isConfused && c->isInspired && c->isAnonymous && c->isInvincible);
  EXPECT_EQ(c->mult_damage, 0.5);
  EXPECT_EQ(c->alpha, 0.25);
  c->setupCreature(params());
  EXPECT_FALSE(c->isLit || c->isConfused || c->isInspired || c->isAnonymous ||
               c->singleStunnedAlready || c->hasAnyStatus);
  EXPECT_FALSE(c->isInvincible) << "the new kind is not immune to damage";
  for (double m : {c->mult_attack, c->mult_damage, c->mult_attack_speed, c->mult_cool_speed,
                   c->mult_walk_speed, c->mult_regen, c->anim_mult})
    EXPECT_EQ(m, 1);
  EXPECT_EQ(c->alpha, 1);
}

// Immunity to stun also covers single_stun, but not the other way round. A stun already spent
// counts as immunity when the creature has an immunity list; without one the answer is false.
// Flavour names are compared with their case.
TEST_F(CreatureSpriteTest, ImmunitiesAndTheSingleStun) {
  struct Case {
    std::vector<std::string> immune;
    const char* flavor;
    bool spent, immuneNow;
  };
  for (const Case& k : std::vector<Case>{{{"stun"}, "single_stun", false, true},
                                         {{"single_stun"}, "stun", false, false},
                                         {{}, "single_stun", true, false},
                                         {{"burn"}, "single_stun", false, false},
                                         {{"burn"}, "single_stun", true, true},
                                         {{"burn"}, "BURN", false, false},
                                         {{"burn"}, "burn", false, true}}) {
    auto p = params();
    // With no names the list is not assigned at all, which tests the creature as the fixture's
    // params leave it.
    if (!k.immune.empty()) p->stats->immune = std::make_shared<CreatureStats::Names>(k.immune);
    auto c = creature(p);
    c->singleStunnedAlready = k.spent;
    EXPECT_EQ(c->checkImmune(k.flavor), k.immuneNow)
        << k.flavor << (k.spent ? " spent" : "") << " vs " << k.immune.size();
  }
}

// Of several strengths for one flavour the last replaces the earlier ones, so 100 becomes 80 and
// not 50 or 40. The spelling "dmg_mult" works like "damage_mult". The weakness turns 40 into
// 40×1.5 = 60.
TEST_F(CreatureSpriteTest, StrengthsAndWeaknessesChangeOneFlavouredHit) {
  auto p = params();
  p->stats->strongs = std::make_shared<CreatureStats::Interactions>(CreatureStats::Interactions{
      {"burn", "damage_mult", 0.5}, {"ice", "none", 9}, {"burn", "dmg_mult", 0.8}});
  p->stats->weaks = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"burn", "damage_mult", 1.5}, {"ice", "dodge", 0.9}});
  auto c = creature(p);
  auto strong = c->checkStrongs(flavor("burn"), 100);
  EXPECT_EQ(strong.amount, 80) << "the last strength wins";
  EXPECT_EQ(strong.effect, "none");
  EXPECT_EQ(strong.flavor, "burn");
  EXPECT_EQ(c->checkStrongs(flavor("Burn"), 100).amount, 100);
  EXPECT_EQ(c->checkWeaks(flavor("burn"), 40).amount, 60);
  EXPECT_EQ(c->checkWeaks(flavor("ice"), 40).amount, 40) << "only damage_mult weaknesses act";
  // The count is of entries, not flavours: burn appears twice and is counted twice.
  EXPECT_EQ(c->countStrongs(), 3);
  OmniData::OMNI->list_enemy_hidden_flavors =
      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"ice"});
  // Passing "enemy" leaves out the hidden flavours, here ice; the plain count on the next line
  // still includes it.
  EXPECT_EQ(c->countStrongs("enemy"), 2);
  EXPECT_EQ(c->countStrongs(), 3);
  EXPECT_EQ(c->countWeaks(), 2);
  EXPECT_TRUE(c->get_hasStrongs() && c->get_hasWeaks());
  EXPECT_FALSE(c->get_hasImmunities());
}

TEST_F(CreatureSpriteTest, DodgeAndSaveStrengths) {
  auto p = params();
  p->stats->strongs = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"stab", "evade", 0.5}, {"crush", "save", 0.25}});
  auto c = creature(p);
  // The dodge draws once from the engine's generator and compares below its amount.
  kite::KtG::random->set_currentSeed(1);
  // Draws the number in advance and then restores the seed, so the check below makes the same draw
  // and the expected effect can be worked out from it.
  const double roll = kite::KtG::random->float_();
  kite::KtG::random->set_currentSeed(1);
  EXPECT_EQ(c->checkStrongs(flavor("stab"), 10).effect, roll < 0.5 ? "dodge" : "none");
  // A changed seed proves that the dodge really drew a number, whichever way the roll went.
  EXPECT_NE(kite::KtG::random->get_currentSeed(), 1);
  struct Case {
    double health, damage;
    const char* effect;
  };
  // hp 200 × 0.25: saved from a killing hit while health is at least 50.
  for (const Case& k : {Case{50, 60, "save"}, Case{49, 60, "none"}, Case{200, 200, "save"},
                        Case{120, 100, "none"}}) {
    c->health = k.health;
    EXPECT_EQ(c->checkStrongs(flavor("crush"), k.damage).effect, k.effect)
        << k.health << " hit by " << k.damage;
  }
}

// The armour multiplier comes off before the flat armour: 100×(1 - 0.2) - 5 = 75, where the other
// order would give 76. Passing false leaves armour out, so the holy strength shows alone as 100×2
// = 200. A null list is accepted and acts as no flavours.
TEST_F(CreatureSpriteTest, StrengthAgainstAListOfFlavours) {
  auto p = params();
  p->stats->armor_mult = 0.2;
  p->stats->armor_abs = 5;
  p->stats->strongs = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"holy", "damage_mult", 2}});
  auto c = creature(p);
  auto none = c->checkVsStrongs(100, std::make_shared<Flavors>());
  EXPECT_EQ(none.amount, 75);
  EXPECT_EQ(none.flavor, "");
  EXPECT_EQ(c->checkVsStrongs(100, nullptr, false).amount, 100);
  auto one = c->checkVsStrongs(100, std::make_shared<Flavors>(Flavors{flavor("holy")}), false);
  EXPECT_EQ(one.flavor, "holy");
  EXPECT_EQ(one.amount, 200);
  // Holy comes first and mud, which has no strength, comes last, so the doubling is lost and
  // armour alone gives 75.
  auto two = c->checkVsStrongs(100, std::make_shared<Flavors>(Flavors{flavor("holy"), flavor("mud")}));
  EXPECT_EQ(two.flavor, "multiple");
  EXPECT_EQ(two.amount, 75) << "only the last flavour's strengths count";
  EXPECT_TRUE(c->isBadFlavor(flavor("burn")));
  EXPECT_FALSE(c->isBadFlavor(flavor("heal")));
}

TEST_F(CreatureSpriteTest, StrengthListsAndCounts) {
  auto p = params();
  p->stats->strongs = std::make_shared<CreatureStats::Interactions>(
      CreatureStats::Interactions{{"light", "damage_mult", 0.5}});
  auto c = creature(p);
  c->dark_dodge = 0.75;
  // This name is answered from the creature's own dark_dodge and not from the stat block, which
  // lists just light. The result is a single made-up entry that carries 0.75 as its amount.
  auto dark = c->getStrong("check_dark");
  ASSERT_TRUE(dark);
  ASSERT_EQ(dark->size(), 1u);
  EXPECT_EQ(dark->at(0).flavor, "dark");
  EXPECT_EQ(dark->at(0).effect, "none");
  EXPECT_EQ(dark->at(0).amount, 0.75);
  EXPECT_EQ(c->getStrong("light")->size(), 1u);
  EXPECT_FALSE(creature()->getStrong("check_dark")) << "no strengths list";
  EXPECT_EQ(creature()->countWeaks(), 0);

  struct Case {
    std::vector<std::string> immune;
    int32_t count;
  };
  // The count is not the length of the list: four names give 2, and confused alone gives 0.
  for (const Case& k : std::vector<Case>{{{"devour", "auto_kill", "confused", "stun"}, 2},
                                         {{"auto_kill", "devour"}, 2},
                                         {{"confused"}, 0},
                                         {{}, 0}}) {
    auto q = params();
    q->stats->immune = std::make_shared<CreatureStats::Names>(k.immune);
    EXPECT_EQ(creature(q)->countImmunities(), k.count) << k.immune.size();
  }
}

// Higher priorities come first and equal ones keep the order they were given in, so three_a stays
// ahead of three_b. Each creature type is added to an attack as a flavour with the prefix type_.
TEST_F(CreatureSpriteTest, AttacksAreCopiedTypedAndOrderedByPriority) {
  auto c = creature(params({"vermin", "dark"}));
  auto attacks = std::make_shared<CreatureSprite::Attacks>();
  for (auto [name, priority] : std::vector<std::pair<const char*, double>>{
           {"one", 1}, {"three_a", 3}, {"three_b", 3}, {"two", 2}})
    attacks->push_back(make<CreatureAttack>(std::string(name), std::string("melee"), priority));
  c->setupAttacks(attacks);
  std::vector<std::string> order;
  for (const auto& a : *c->list_attacks) order.push_back(a->name.value_or(""));
  EXPECT_EQ(order, (std::vector<std::string>{"three_a", "three_b", "two", "one"}));
  // The attack "one" was first in the input and is last after sorting, so these two positions hold
  // the same attack and must still be different objects.
  EXPECT_NE(c->list_attacks->at(3), attacks->at(0)) << "own copies";
  const auto& flavors = *c->list_attacks->at(0)->list_flavors;
  ASSERT_EQ(flavors.size(), 2u);
  EXPECT_EQ(flavors[0]->flavor, "type_vermin");
  EXPECT_EQ(flavors[1]->flavor, "type_dark");
  // Runs the typing a second time on an attack that already has its type flavours, to show that
  // they are not added twice.
  c->setupAttacksSub(c->list_attacks->at(0));
  EXPECT_EQ(c->list_attacks->at(0)->list_flavors->size(), 2u) << "each type flavour once";
  c->list_attacks->at(1)->ready = true;
  c->list_attacks->at(1)->coolCount = 3;
  c->curr_attack = c->list_attacks->at(1);
  // Clears readiness and cooling on the attacks and also drops the current attack, so no stale
  // choice is left behind.
  c->unreadyAttacks();
  EXPECT_FALSE(c->list_attacks->at(1)->ready);
  EXPECT_EQ(c->list_attacks->at(1)->coolCount, 0);
  EXPECT_FALSE(c->curr_attack);
}

// Null entries are skipped when sweet spots are counted, a null list counts as 0, and a creature
// targeting twice is kept once.
TEST_F(CreatureSpriteTest, SmallQueriesAndChanges) {
  auto c = creature();
  auto other = make<CreatureSprite>();
  c->targetedBy(other);
  c->targetedBy(other);
  EXPECT_EQ(c->targeters->size(), 1u);
  auto spots = std::make_shared<CreatureSprite::SweetSpots>(CreatureSprite::SweetSpots{
      make<kite::editors::AnimSweetSpot>(), nullptr, make<kite::editors::AnimSweetSpot>()});
  EXPECT_EQ(c->countSweetSpots(spots), 2);
  EXPECT_EQ(c->countSweetSpots(nullptr), 0);
  c->currLoc->set(3, 4);
  c->setWalkOffset(0.25, -0.5);
  EXPECT_EQ(c->get_apparentLocX(), 3.25);
  EXPECT_EQ(c->get_apparentLocY(), 3.5);
  // The top byte is masked off, leaving the 24 bits of colour.
  EXPECT_EQ(c->set_colorOffset(0xFF112233u), 0x112233u);
  c->set_x(30);
  c->set_y(40);
  c->offset->set(5, 6);
  // The effect point is position minus offset, 30 - 5 = 25 and 40 - 6 = 34, and both effect layers
  // are moved there with it. It is computed on this call, so x, y and offset have to be set first.
  c->setEffectPoint();
  EXPECT_EQ(c->effectPoint->x, 25);
  EXPECT_EQ(c->effectGroup->x, 25);
  EXPECT_EQ(c->effectGroup_back->y, 34);
  c->destroy();
  // A second destroy must cope with members that the first has already set to null.
  c->destroy();
  EXPECT_FALSE(c->zone || c->effectGroup || c->list_status || c->cStats);
}

}  // namespace
}  // namespace com::corvanta::vexil
