/*
 * Tests an attack from its start to its last delivery by calling the animation callbacks by hand.
 * tryAttack marks the attack pending and plays its pose, onSweetFrame delivers hits on the way,
 * and onAnimationFinish delivers what is left, clears the state and returns to idle. Other tests
 * call the delivery methods directly and so skip the state that tryAttack would have set. What the
 * defender sends out gathers in rec->deliveries, which has to be cleared before a test counts
 * afresh.
 */
#include <gtest/gtest.h>

#include "DefenderAttackFixture.h"

namespace com::corvanta::vexil::test {
namespace {

class DefenderLaunchTest : public DefenderAttackFixture {
 protected:
  // The defender with one attack, started on a rat one square to its right.
  struct Started {
    Ref<TestDefender> d;
    Ref<CreatureAttack> a;
    Ref<EnemySprite> r;
  };
  // Brings a defender to the point where tryAttack can run: the attack is marked ready without
  // waiting for a cooldown, and the current attack and target are set by hand. With single false
  // the attack may also take victims from the list passed beside the target.
  Started start(const std::string& type, const std::string& anim, int32_t hits,
                bool single = true, int32_t x = 6) {
    auto d = placed({attackOf("blow", type, anim, hits)}, x, 5);
    auto a = own(d);
    a->single_target = single;
    a->ready = true;
    // Measured from the location the defender really got, so the facing comes out as "right"
    // whatever x was asked for.
    auto r = rat(d->currLoc->x + 0.5, d->currLoc->y);
    d->curr_attack = a;
    d->curr_target = r;
    return {d, a, r};
  }
  size_t delivered() const { return rec->deliveries.size(); }
};

TEST_F(DefenderLaunchTest, HitsAreSpreadOverTheSweetFramesAndTheRestComesAtTheEnd) {
  struct Case {
    int32_t hits, lastHitsBefore;
    size_t first, second, end;
  };
  // The berserker's attack has two sweet frames. A split without remainder keeps the last
  // attack's remainder.
  int32_t x = 2;
  // Five hits over two frames give 5 / 2 = 2 at each and the remaining 1 at the end. Four hits
  // split evenly and leave lastHits untouched: a 1 from before adds one delivery at the end, a 0
  // adds none. A single hit is delivered at both frames, with nothing at the end even though
  // lastHits was 3.
  for (const Case& c : {Case{5, 0, 2, 2, 1}, Case{4, 1, 2, 2, 1}, Case{4, 0, 2, 2, 0},
                        Case{1, 3, 1, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.hits << " after " << c.lastHitsBefore);
    rec->deliveries.clear();
    auto s = start(CreatureAttack::MELEE, "attack", c.hits, true, x);
    // Three squares further on, so the rat of the previous case is not beside the next defender.
    x += 3;
    // Has to be set before tryAttack, which works out the split for the new attack.
    s.d->lastHits = c.lastHitsBefore;
    ASSERT_TRUE(s.d->tryAttack(s.r, s.a));
    EXPECT_EQ(s.d->animation->get_name(), "attack_right");
    EXPECT_TRUE(s.d->attackAnimating && s.a->pending && s.a->animating);
    EXPECT_DOUBLE_EQ(s.a->final_damage, s.a->attack_mult * s.d->cStats->attack);
    s.d->onSweetFrame("attack_right", "hit", 0, 0);
    EXPECT_EQ(delivered(), c.first);
    s.d->onSweetFrame("attack_right", "hit", 0, 0);
    EXPECT_EQ(delivered(), c.first + c.second);
    s.d->onAnimationFinish(std::string("attack_right"));
    EXPECT_EQ(delivered(), c.first + c.second + c.end);
    for (const auto& v : rec->victims()) EXPECT_EQ(v, s.r);
    // ready falls along with the running state, so the finished attack cannot start again at once.
    EXPECT_FALSE(s.d->attackAnimating || s.a->pending || s.a->animating || s.a->ready);
    EXPECT_FALSE(s.d->curr_attack);
    EXPECT_EQ(s.d->curr_attack_type, -1);
    EXPECT_EQ(s.d->animation->get_name(), "idle_right");
  }
}

TEST_F(DefenderLaunchTest, RepeatModeReplaysOncePerHitWithOrWithoutSweetFrames) {
  // Without sweet frames (an animation of its own on a sprite that has them): each end
  // counts down, the third is the final delivery.
  auto s = start(CreatureAttack::MELEE, "cast:repeat", 3);
  // The pose name is the part before ":repeat" plus the facing. It must exist before tryAttack
  // plays it.
  addPlainAnim(s.d, "cast_right");
  ASSERT_TRUE(s.d->tryAttack(s.r, s.a));
  EXPECT_TRUE(s.d->repeatAnim);
  EXPECT_EQ(s.d->repeats, 3);
  for (size_t end = 1; end <= 3; ++end) {
    s.d->onAnimationFinish(std::string("cast_right"));
    EXPECT_EQ(delivered(), end);
    // The count goes 3, 2, 1, 0. The attack stays pending while hits remain, since an end that
    // cleared it early would lose the later ones.
    EXPECT_EQ(s.a->pending, end < 3) << end;
    EXPECT_EQ(s.d->animation->get_name(), end < 3 ? "cast_right" : "idle_right") << end;
  }
  EXPECT_FALSE(s.d->repeatAnim || s.d->attackAnimating);

  // With sweet frames each frame counts down and the end replays while some are left.
  rec->deliveries.clear();
  auto t = start(CreatureAttack::MELEE, "attack:repeat", 3, true, 10);
  ASSERT_TRUE(t.d->tryAttack(t.r, t.a));
  // In repeat mode a frame carries one hit instead of a share of them. The first pass takes
  // repeats from 3 to 1, so its end replays the pose, and the next frame delivers the last hit.
  EXPECT_EQ(t.d->hitsPerSweet, 1);
  t.d->onSweetFrame("attack_right", "hit", 0, 0);
  t.d->onSweetFrame("attack_right", "hit", 0, 0);
  EXPECT_EQ(delivered(), 2u);
  t.d->onAnimationFinish(std::string("attack_right"));
  EXPECT_TRUE(t.a->pending) << "played again for the last hit";
  t.d->onSweetFrame("attack_right", "hit", 0, 0);
  EXPECT_EQ(delivered(), 3u);
  // The last hit clears pending at the frame itself. The end that follows therefore delivers
  // nothing and only returns to idle.
  EXPECT_FALSE(t.a->pending);
  t.d->onAnimationFinish(std::string("attack_right"));
  EXPECT_EQ(delivered(), 3u);
  EXPECT_EQ(t.d->animation->get_name(), "idle_right");
}

TEST_F(DefenderLaunchTest, AMultiTargetMeleeStrikesEachVictimOnceAtMost) {
  auto s = start(CreatureAttack::MELEE, "attack", 3, false);
  auto other = rat(s.d->currLoc->x, s.d->currLoc->y + 0.5);
  using List = DefenderSprite::Creatures;
  struct Case {
    const char* name;
    std::shared_ptr<List> list;
    bool hitAll;
    std::vector<Ref<CreatureSprite>> struck;
  };
  // The target goes ahead of the listed victims unless the list already holds it; then the list's
  // order stands. Null entries are skipped. Three hits over two victims make two deliveries, as a
  // victim is not struck twice. A null list strikes nobody, not even the target.
  const Case cases[] = {
      {"two victims", std::make_shared<List>(List{other}), false, {s.r, other}},
      {"hit all", std::make_shared<List>(List{other}), true, {s.r, other}},
      {"target listed", std::make_shared<List>(List{other, s.r}), false, {other, s.r}},
      {"null entries", std::make_shared<List>(List{nullptr, other}), false, {s.r, other}},
      {"no list", nullptr, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec->deliveries.clear();
    s.a->hit_all = c.hitAll;
    s.d->doMelee(s.r, s.a, c.list, true);
    EXPECT_EQ(rec->victims(), c.struck);
  }
  // One hit over two victims strikes only the first.
  rec->deliveries.clear();
  // The last argument replaces the attack's own number of hits, here 1 instead of 3.
  s.d->doMelee(s.r, s.a, std::make_shared<List>(List{other}), true, 1);
  EXPECT_EQ(rec->victims(), (std::vector<Ref<CreatureSprite>>{s.r}));
}

TEST_F(DefenderLaunchTest, ProjectileVolleysStartAtTheFirstVictimAndAPiercingShotFliesOnce) {
  auto s = start(CreatureAttack::GUIDED_PROJECTILE, "attack", 3, false);
  auto other = rat(s.d->currLoc->x + 1, s.d->currLoc->y);
  using List = DefenderSprite::Creatures;
  s.d->doProjectile(s.r, s.a, std::make_shared<List>(List{other}), true);
  // Shots go round the victims in turn, so the third returns to the first. Unlike the melee, a
  // volley may hit the same victim again.
  EXPECT_EQ(rec->victims(), (std::vector<Ref<CreatureSprite>>{s.r, other, s.r}));
  EXPECT_EQ(rec->kinds(), (std::vector<std::string>(3, "projectile")));
  EXPECT_EQ(rec->deliveries[0].facing, "right");
  EXPECT_TRUE(s.d->last_target_loc);

  struct Case {
    const char* type;
    bool pierce;
    int32_t count;
    size_t shots;
    const char* kind;
  };
  // A piercing shot flies once whatever the count. A count of 0 launches nothing and does not fall
  // back on the attack's own three hits.
  for (const Case& c : {Case{"guided_projectile", true, 3, 1, "projectile"},
                        Case{"unguided_projectile", false, 3, 3, "projectile"},
                        Case{"spread_projectile", false, 2, 2, "spread"},
                        Case{"guided_projectile", false, 0, 0, "projectile"}}) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.pierce << " " << c.count);
    rec->deliveries.clear();
    s.a->type = c.type;
    // A single-target attack ignores the list, so every shot below goes to the target.
    s.a->single_target = true;
    s.a->is_pierce = c.pierce;
    s.d->doProjectile(s.r, s.a, std::make_shared<List>(List{other}), true, c.count);
    EXPECT_EQ(rec->kinds(), std::vector<std::string>(c.shots, c.kind));
    for (const auto& v : rec->victims()) EXPECT_EQ(v, s.r);
  }
}

TEST_F(DefenderLaunchTest, AnimationEndsSplitTheFacingFromTheLastWordOnly) {
  auto s = start(CreatureAttack::MELEE, "attack", 1);
  ASSERT_TRUE(s.d->tryAttack(s.r, s.a));
  // Idle and ready poses end without effect.
  for (const char* name : {"idle_right", "ready_up"}) {
    s.d->onAnimationFinish(std::string(name));
    EXPECT_TRUE(s.a->pending) << name;
    EXPECT_EQ(s.d->animation->get_name(), "attack_right") << name;
  }
  // "upper_left": the facing is "left" and the base keeps "upper".
  s.a->anim = "cast_upper:repeat";
  // Two hits in repeat mode on a pose without sweet frames: the first end replays it, the second
  // finishes the attack.
  s.a->num_attacks = 2;
  addPlainAnim(s.d, "cast_upper_right");
  s.d->doAttack(s.r, s.a);
  // Cut at the last underscore, "cast_upper_left" gives the base "cast_upper" and the facing
  // "left". The replay turns to the target again, hence "cast_upper_right", while the final idle
  // pose takes its facing from the name that ended.
  s.d->onAnimationFinish(std::string("cast_upper_left"));
  EXPECT_EQ(s.d->animation->get_name(), "cast_upper_right") << "replayed from the base name";
  s.d->onAnimationFinish(std::string("cast_upper_left"));
  EXPECT_EQ(s.d->animation->get_name(), "idle_left");
}

TEST_F(DefenderLaunchTest, TheSplashAreaMustHoldTheTargetOrOneOfTheOthers) {
  auto s = start(CreatureAttack::SPLASH, "attack", 1, false);
  // The area is measured around the defender: the first rat at 0.5 squares lies inside a radius of
  // 1, the far one at 4 outside.
  s.a->radius = 1;
  s.a->shape = CreatureAttack::SHAPE_CIRCLE;
  auto far = rat(s.d->currLoc->x + 4, s.d->currLoc->y);
  using List = DefenderSprite::Creatures;
  EXPECT_TRUE(s.d->checkSplashAttack(s.r, nullptr, s.a));
  EXPECT_FALSE(s.d->checkSplashAttack(far, nullptr, s.a));
  // One listed enemy inside is enough even when the target itself is out of the area, and null
  // entries are passed over.
  EXPECT_TRUE(s.d->checkSplashAttack(far, std::make_shared<List>(List{nullptr, s.r}), s.a));
  // Without a target the answer is no, although the list holds a rat within the area.
  EXPECT_FALSE(s.d->checkSplashAttack(nullptr, std::make_shared<List>(List{s.r}), s.a));
  // A splash attack starts only when the area holds someone.
  EXPECT_FALSE(s.d->tryAttack(far, s.a));
  EXPECT_FALSE(s.a->pending);
  // The last argument skips the area test, so a caller that passes true must have made that test
  // itself.
  EXPECT_TRUE(s.d->tryAttack(far, s.a, nullptr, true)) << "the test already passed this step";
}

TEST_F(DefenderLaunchTest, AnAttackWithoutAnimationIsDeliveredAtOnce) {
  auto s = start(CreatureAttack::MELEE, "", 2);
  // With no pose to play, no callback would ever come to deliver the hits or clear the state, so
  // tryAttack does both before it returns.
  ASSERT_TRUE(s.d->tryAttack(s.r, s.a));
  EXPECT_EQ(delivered(), 2u) << "both hits, there being no frame to wait for";
  EXPECT_FALSE(s.a->pending || s.d->attackAnimating);
  EXPECT_FALSE(s.d->curr_attack);
  // The next decisions go on as usual.
  s.d->updateAttacks(0.1);
  EXPECT_FALSE(s.d->attackAnimating);
}

TEST_F(DefenderLaunchTest, ASpellRefusedAtItsSweetFrameIsTriedAgainAtTheEnd) {
  struct Case {
    bool accepted;
    size_t casts;
  };
  int32_t x = 2;
  for (const Case& c : {Case{false, 2}, Case{true, 1}}) {
    SCOPED_TRACE(c.accepted);
    rec->deliveries.clear();
    // Sets the answer the recorder gives to a cast.
    rec->castAccepted = c.accepted;
    auto d = placed({attackOf("spark", "spell", "attack")}, x, 5);
    x += 3;
    auto a = own(d);
    d->curr_attack = a;
    ASSERT_TRUE(d->trySpellAttack(a, true));
    d->onSweetFrame("attack_down", "hit", 0, 0);
    // A refused spell stays pending, and this is what makes the end of the pose try it once more.
    EXPECT_EQ(a->pending, !c.accepted);
    d->onAnimationFinish(std::string("attack_down"));
    EXPECT_EQ(rec->kinds(), std::vector<std::string>(c.casts, "spell"));
    // The end clears the attack even if the second cast was refused too, so there is no third try.
    EXPECT_FALSE(a->pending);
  }
}

TEST_F(DefenderLaunchTest, TheFinalDeliveryDropsTheTargetsUnlessBulldogModeHoldsThem) {
  struct Case {
    bool bulldog, blink, newPriority, heal;
    bool keeps;
  };
  int32_t x = 2;
  // Bulldog mode keeps the target only on its own: a blink, a new target priority or a heal each
  // make the final delivery drop it.
  for (const Case& c : {Case{true, false, false, false, true}, Case{false, false, false, false, false},
                        Case{true, true, false, false, false}, Case{true, false, true, false, false},
                        Case{true, false, false, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.bulldog << c.blink << c.newPriority << c.heal);
    auto s = start(CreatureAttack::MELEE, "attack", 1, true, x);
    x += 3;
    s.d->target_bulldog = c.bulldog;
    s.d->bulldog_blink_on = c.blink;
    s.d->new_target_priority = c.newPriority;
    s.a->isHeal = c.heal;
    s.d->curr_heal = c.heal ? s.a : nullptr;
    ASSERT_TRUE(s.d->tryAttack(s.r, s.a));
    // No sweet frame was sent, so this end is itself the final delivery.
    s.d->onAnimationFinish(std::string("attack_right"));
    EXPECT_EQ(s.d->curr_target == s.r, c.keeps);
    if (c.heal) { EXPECT_FALSE(s.d->curr_heal) << "a heal forgets its heal"; }
  }
}

TEST_F(DefenderLaunchTest, SplashHealAndHealStrikeDeliveriesReachTheirVictimsAndFriends) {
  using List = DefenderSprite::Creatures;
  // A splash goes to the model with the targets and the target, each once.
  auto s = start(CreatureAttack::SPLASH, "attack", 1, false);
  auto other = rat(s.d->currLoc->x, s.d->currLoc->y + 0.5);
  s.d->doSplash(s.r, s.a, std::make_shared<List>(List{other, s.r, other}));
  ASSERT_EQ(rec->splashTargets.size(), 1u);
  // The target is already in the list, so it is not added again. The repeated entry is dropped and
  // the first places are kept.
  EXPECT_EQ(rec->splashTargets[0], (List{other, s.r}));
  s.d->doSplash(s.r, s.a, nullptr);
  EXPECT_EQ(rec->splashTargets.size(), 1u) << "no list, no splash";

  // A heal that also strikes: every friend but the healer, then the strike, per hit.
  auto healer = placed({attackOf("radiance", CreatureAttack::HEAL_ATTACK_ALL, "attack", 1)}, 10, 5);
  auto friendA = placed({}, 11, 5, nullptr, bow1), friendB = placed({}, 12, 5, nullptr, bow2);
  auto heal = own(healer);
  heal->isHeal = true;
  // launchAttack is called directly here, so the test sets the pending flag and the amount that a
  // normal start would have filled in.
  heal->pending = true;
  heal->final_damage = 1;
  healer->list_friends = std::make_shared<DefenderSprite::Defenders>(
      DefenderSprite::Defenders{healer, friendA, friendB});
  // All three start from the same low health, so a heal that reached the healer would show as
  // well.
  for (const auto& f : *healer->list_friends) f->health = 1;
  healer->isSelected = true;
  std::vector<std::string> ui;
  rec->signalUI->add(BattleModel::UISignal::Listener(
      [&](std::string name, vellum::core::Dynamic) { ui.push_back(name); }));
  rec->deliveries.clear();
  healer->launchAttack("attack", 2, false);
  EXPECT_EQ(rec->kinds(), (std::vector<std::string>{"heal_strike", "heal_strike"}));
  EXPECT_EQ(healer->health, 1) << "the healer is left out";
  EXPECT_GT(friendA->health, 1);
  EXPECT_GT(friendB->health, 1);
  // Two hits heal the friends twice but send a single update for the selected defender.
  EXPECT_EQ(ui, (std::vector<std::string>{"update_selected_defender_health"}));
  healer->launchAttack("attack", 1, false);
  EXPECT_EQ(ui.size(), 1u) << "sent only before the defender's first action";
}

TEST_F(DefenderLaunchTest, TheSummonAndBoostEndsClearTheirStatesAndSendTheirTriggers) {
  auto d = placed({});
  d->spawning = true;
  d->animation->play("summon_left", true);
  d->onAnimationFinish(std::string("summon_left"));
  EXPECT_FALSE(d->spawning);
  EXPECT_EQ(d->animation->get_name(), "idle_left");
  ASSERT_EQ(d->triggers.size(), 1u);
  EXPECT_EQ(d->triggers[0].first, "summon_defender");
  EXPECT_EQ(d->triggers[0].second, (std::vector<std::string>{"berserker", "ox"}));

  // A boost interrupting an attack pose resumes it at its frame.
  d->animation->play("attack_right", true);
  d->animation->set_frameIndex(2);
  // Read back instead of assuming 2, so the test compares with the frame the animation really
  // holds.
  const int32_t frame = d->animation->frameIndex;
  d->showBoostAnim();
  EXPECT_TRUE(d->isBoosting);
  EXPECT_EQ(d->animation->get_name(), "boost_down");
  // Moves the boost pose on, so a second boost that saved its pose again would store "boost_down"
  // and frame 1 and fail the checks below.
  d->animation->set_frameIndex(1);
  d->showBoostAnim();
  EXPECT_EQ(d->interruptedAnim, "attack_right") << "a second boost keeps the first pose";
  EXPECT_EQ(d->interruptedFrame, frame);
  d->boostDebugCounter = 2;
  d->onAnimationFinish(std::string("boost_down"));
  EXPECT_FALSE(d->isBoosting);
  EXPECT_EQ(d->boostDebugCounter, 0);
  EXPECT_EQ(d->triggerNames(), (std::vector<std::string>{"summon_defender", "boost_defender"}));
  EXPECT_EQ(d->animation->get_name(), "attack_right");
  // Emptied once resumed; a name left here would count as a pose already saved and keep the next
  // boost from storing its own.
  EXPECT_TRUE(d->interruptedAnim.empty());
}

}  // namespace
}  // namespace com::corvanta::vexil::test
