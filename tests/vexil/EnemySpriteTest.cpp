/*
 * Follows an enemy on the sample battle from its set-up to its death: stats scaled by level and
 * difficulty, spawning, walking, arrival, cargo and swimming, and what is drawn of it, such as
 * shadow, health bar, flash and effects. Enemies are mostly made by the hub's factory, added to
 * the model and then placed; time is pushed through their update methods by hand, so a test knows
 * how much has passed. The recording model notes tutorial triggers and still passes them on, while
 * the fixture lists enemy signals in the order it hears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BattleModelFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/geom/Point.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/app/VEXILState.h"
#include "vexil/creatures/CreatureShadow.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyParams.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/SwimControl.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/enums/EnemySignal.h"
#include "vexil/spells/Formula.h"
#include "vexil/util/StructIntIntPair.h"
#include "vexil/util/StructStringNumPoint.h"

namespace com::corvanta::vexil {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using Signal = enums::EnemySignal;
// One frame at 60 a second. Sums of 1/60 are rounded, so an event due after whole seconds may need
// a step more.
constexpr double STEP = 1.0 / 60;

// A battle that records its tutorial triggers.
class RecordingModel : public BattleModel {
 public:
  // One entry per trigger, the name first and its texts after it, which is why count() looks at
  // the front.
  std::vector<std::vector<std::string>> triggers;
  // Recorded first and then handed to the base, so the battle reacts as it would without the
  // recording.
  bool tutTrigger(const std::string& name, const Texts& params, bool queue, double delay) override {
    std::vector<std::string> line{name};
    line.insert(line.end(), params.begin(), params.end());
    triggers.push_back(line);
    return BattleModel::tutTrigger(name, params, queue, delay);
  }
  // Squares the swim check takes for water ("pond").
  std::vector<std::pair<int32_t, int32_t>> water;
  bool wet(int32_t x, int32_t y) const {
    return std::find(water.begin(), water.end(), std::pair(x, y)) != water.end();
  }
  // Terrain type and tile id have to agree on the same squares: the type makes a square water, and
  // the id is what the swim control reports as waterType. Other squares keep the map's own answer.
  std::optional<std::string> getTerrainTypeAtSquare(int32_t x, int32_t y) override {
    return wet(x, y) ? std::optional<std::string>("water") : BattleModel::getTerrainTypeAtSquare(x, y);
  }
  std::string getTileIdAtSquare(int32_t x, int32_t y) override {
    return wet(x, y) ? "pond" : BattleModel::getTileIdAtSquare(x, y);
  }
  int count(const std::string& name) const {
    return int(std::count_if(triggers.begin(), triggers.end(),
                             [&](const auto& t) { return t.front() == name; }));
  }
};

// The sample battle (Harrow Ford: start "a" at (0, 5) on the track), its effect factory, and
// the enemy signals it hears.
class EnemySpriteTest : public test::BattleModelFixture {
 protected:
  void SetUp() override {
    BattleModelFixture::SetUp();
    // Has to be in the hub before a test shows an effect; dying, for one, waits for a real death
    // effect to end.
    hub->factory_effect = make<Factory_Effect>(hub.get());
    // A static that outlives the test, so it is saved here and put back in TearDown to keep the
    // numbering of other tests independent of this one.
    savedCount = EnemySprite::ID_COUNT;
    m = battle<RecordingModel>("harrow_ford", "easy");
    m->signalEnemy->add(BattleModel::EnemySignal::Listener(
        [this](int32_t code, Ref<EnemySprite>) { signals.push_back(code); }));
  }
  void TearDown() override {
    EnemySprite::ID_COUNT = savedCount;
    // Both factories are reached through the hub, so they are emptied before the base teardown.
    if (hub->factory_enemy) hub->factory_enemy->clean();
    hub->factory_effect->destroy();
    BattleModelFixture::TearDown();
  }
  // Made by the factory but neither added nor placed yet; walker() does both, and some tests do it
  // themselves to choose the kind of spawn.
  Ref<EnemySprite> enemy(const std::string& type = "mire_rat", int32_t level = 1) {
    return hub->factory_enemy->get(type, level, "a", m, m->getSquareHeight());
  }
  // On the start square, spawned at once.
  Ref<EnemySprite> walker(const std::string& type = "mire_rat") {
    auto e = enemy(type);
    m->addEnemy(e);
    m->placeEnemy(e, 0, 5, false);
    // Chooses the first step from the start square, which gives the next square and the node count
    // that the walking tests read.
    e->getNextWalk(true);
    return e;
  }
  Ref<RecordingModel> m;
  std::vector<int32_t> signals;
  int32_t savedCount = 0;
};

TEST_F(EnemySpriteTest, SetupTakesTheKindsDataAtItsLevel) {
  auto rat = enemy("mire_rat", 1);
  EXPECT_EQ(rat->name, "mire_rat");
  EXPECT_EQ(rat->battleObjectType, "enemy");
  EXPECT_EQ(rat->health, 18) << "level 1 keeps the base";
  EXPECT_EQ(rat->startLocId, "a");
  EXPECT_TRUE(rat->swim) << "the swim control exists from the set-up";
  EXPECT_EQ(rat->shadowOffset->x, 0);
  EXPECT_TRUE(rat->effectOffsets && rat->effectOffsets->empty());
  EXPECT_FALSE(rat->get_hasSpawns());
  ASSERT_TRUE(rat->list_attacks);
  EXPECT_TRUE(rat->list_attacks->front()->available);
  // Both names point to the same block, so a change made through stats, such as walk_speed, is
  // seen through cStats too.
  EXPECT_EQ(rat->stats, rat->cStats) << "one levelled stat block";

  // Two of a kind one after the other differ in the number after the last "_".
  auto a = enemy(), b = enemy();
  auto tail = [](const Ref<EnemySprite>& e) {
    const std::string id = e->unique_id.value_or("");
    return std::stoi(id.substr(id.rfind('_') + 1));
  };
  EXPECT_EQ(tail(b), tail(a) + 1);

  // Health by level and difficulty: base + up x n, times (n / 35 + 1) off "casual".
  auto hp = [&](const std::string& difficulty) {
    // Set before the enemy is made, since its health is worked out at the set-up. Level 36 gives n
    // = 35.
    m->difficulty = difficulty;
    return enemy("mire_rat", 36)->health;
  };
  // 3 * 35 = 105, doubled by 35 / 35 + 1, plus the base of 18: 228.
  EXPECT_DOUBLE_EQ(hp("easy"), 18 + 3 * 35 * 2);
  const double k = hub->index->CASUAL_ENEMY_HP_MULT;
  // Casual scales base and gain by the same factor and leaves out the growth with n, so the result
  // is 123 times that factor.
  EXPECT_DOUBLE_EQ(hp("casual"), 18 * k + 3 * k * 35);
}

TEST_F(EnemySpriteTest, CasualScalingAndMultiBarHealthAndLevelledAttacks) {
  hub->index->CASUAL_ENEMY_HP_MULT = 0.6;
  hub->index->CASUAL_ENEMY_ATK_MULT = 0.5;
  auto shared = hub->factory_enemy->getEnemyParams("bog_hulk");
  // The third argument asks for casual values: 120 * 0.6 = 72 health and 14 * 0.6 = 8.4 more per
  // level. Attack has a factor of its own.
  auto casual = hub->factory_enemy->getEnemyParams("bog_hulk", false, true);
  ASSERT_NE(casual, shared) << "casual scales a copy";
  EXPECT_DOUBLE_EQ(casual->stats->hp, 120 * 0.6);
  EXPECT_DOUBLE_EQ(casual->stats_up->hp, 14 * 0.6);
  EXPECT_DOUBLE_EQ(casual->stats->attack, shared->stats->attack * 0.5);
  EXPECT_DOUBLE_EQ(shared->stats->hp, 120) << "the hub's record is left alone";
  shared->stats->armor_abs = 1.5;  // 0.9 after the casual factor: raised to 1
  EXPECT_DOUBLE_EQ(hub->factory_enemy->getEnemyParams("bog_hulk", false, true)->stats->armor_abs, 1);
  shared->stats->armor_abs = 2;

  // Works on a copy, so the level, the bar and the extra attack given below do not reach the hub's
  // record.
  auto params = shared->copy();
  params->level = 3;
  params->multi_health = std::make_shared<std::vector<Ref<StructIntIntPair>>>();
  // 100 plus 10 for each level above the first: at level 3 that is 100 + 2 * 10 = 120. The
  // levelled values go into pairs of the sprite's own.
  params->multi_health->push_back(make<StructIntIntPair>(100, 10));
  auto strong = make<EnemyAttack>("crush", "melee", make<EnemyAttackStats>(), 0, 1, std::nullopt, 5);
  params->list_attacks->push_back(strong);
  auto e = make<EnemySprite>(params, hub->factory_enemy->getEnemyGraphic(params), m);
  ASSERT_TRUE(e->hasMultiHealth);
  EXPECT_EQ((*e->multiHealth)[0]->x, 120);
  EXPECT_EQ(e->get_maxHealth(), 120);
  EXPECT_EQ((*params->multi_health)[0]->x, 100) << "the data's pairs stay";
  ASSERT_EQ(e->list_attacks->size(), 2u);
  EXPECT_TRUE(e->list_attacks->at(0)->available);
  EXPECT_FALSE(e->list_attacks->at(1)->available) << "min_level 5 above level 3: kept, unavailable";
  e->destroy();

  // Without a stat block the constructor has to throw, and the text must name the kind so that a
  // broken record can be found. ADD_FAILURE is reached only if nothing is thrown.
  params->stats = nullptr;
  try {
    make<EnemySprite>(params, nullptr, m);
    ADD_FAILURE() << "no stats";
  } catch (const vellum::core::Error& error) {
    EXPECT_NE(std::string(error.what()).find("bog_hulk"), std::string::npos) << error.what();
  }
}

TEST_F(EnemySpriteTest, TheSpawnIsAOneSecondTweenOnTheFrameClock) {
  auto e = enemy();
  m->addEnemy(e);
  // The first flag asks for the timed spawn and the last one turns the fade-in off, so duration
  // and fading are checked apart.
  m->placeEnemy(e, 0, 5, true, 0, 0, false);
  EXPECT_TRUE(e->spawning);
  // 59 steps are still short of a second, so spawning has to hold all the way.
  for (int i = 0; i < 59; ++i) {
    e->update(STEP);
    ASSERT_EQ(e->alpha, 1) << "without the fade-in it stays opaque, step " << i;
    ASSERT_TRUE(e->spawning);
  }
  // Two updates, because the tween runs one update behind: the first completes the second, the
  // next one ends the spawn.
  e->update(STEP);
  e->update(STEP);
  EXPECT_FALSE(e->spawning);
  ASSERT_TRUE(e->previousNodes);
  ASSERT_EQ(e->previousNodes->size(), 1u) << "the spawn square";
  EXPECT_EQ(e->previousNodes->front().x, 0);

  auto fading = enemy();
  m->addEnemy(fading);
  m->placeEnemy(fading, 0, 5, true, 0, 0, true);
  EXPECT_EQ(fading->alpha, 0);
  // Alpha is 0.5 after 0.5 s and a further STEP, not about 0.517, as it shows the time reached by
  // the update before.
  fading->update(0.5);
  fading->update(STEP);
  EXPECT_NEAR(fading->alpha, 0.5, 1e-9) << "half-way in";

  // Neither added nor placed: an instant spawn needs no update to be finished.
  auto instant = enemy();
  instant->startSpawn(true, true);
  EXPECT_FALSE(instant->spawning);
  EXPECT_EQ(instant->alpha, 1);
}

TEST_F(EnemySpriteTest, WalkingCrossesASquareInTwoSecondsAtSpeedOne) {
  auto e = walker();
  // Speed 1 is half a square a second, so each step adds 1/120 of a square.
  e->stats->walk_speed = 1;
  const int32_t nodes = e->nodesToTarget;
  ASSERT_EQ(nodes, 22) << "19 across, 1 down and the bend's 1 up and 1 down to the protected hero";
  EXPECT_EQ(e->nextLoc->x, 1) << "along the track";
  EXPECT_EQ(e->distanceToTarget, nodes);
  for (int i = 0; i < 60; ++i) e->updateWalk(STEP);
  EXPECT_NEAR(e->walkProgress, 0.5, 1e-12);
  EXPECT_NEAR(e->distanceToTarget, nodes + 0.5, 1e-12) << "the progress is added";
  EXPECT_NEAR(e->currLoc->x, 0.5, 1e-12);
  EXPECT_EQ(e->walkDirX, 1);
  int changedAt = 0;
  // 120 steps bring the progress to about 1, but the square changes only above 1, which takes one
  // more. changedAt stays 0 if the change does not come within the loop.
  for (int step = 61; step <= 130 && !changedAt; ++step) {
    e->updateWalk(STEP);
    if (e->squareX == 1) changedAt = step;
  }
  EXPECT_EQ(changedAt, 121) << "only when the progress exceeds 1";
  EXPECT_EQ(e->nodesToTarget, nodes - 1);
  EXPECT_EQ(e->previousNodes->size(), 2u) << "the spawn square, then the new one";
  EXPECT_FALSE(e->getFlipX()) << "walking right";
  // The side of a running attack, -1 or 1, comes before the walking direction; 0 hands the choice
  // back to the walk.
  e->currAttackSide = -1;
  EXPECT_TRUE(e->getFlipX()) << "an attack side wins";
  e->currAttackSide = 0;
  e->nextLoc->set(0, 5);
  EXPECT_TRUE(e->getFlipX()) << "walking left is mirrored";
}

TEST_F(EnemySpriteTest, TargetsAndArrival) {
  auto e = walker();
  // The text is split at the commas and its first name becomes the current target, whether or not
  // such a hero is on the map.
  e->setMcguffinTarget("archer-bow1,archer-bow2");
  ASSERT_TRUE(e->altTargets);
  EXPECT_EQ(*e->altTargets, (std::vector<std::string>{"archer-bow1", "archer-bow2"}));
  EXPECT_EQ(e->currTarget, "archer-bow1");
  EXPECT_FALSE(e->getMcguffinTarget()) << "no such protected hero here";
  e->setMcguffinTarget("");
  EXPECT_EQ(e->getMcguffinTarget(), m->get__mcguffin());

  // Standing on the hero's square: no further step, REACH_END.
  auto hero = m->get__mcguffin();
  ASSERT_TRUE(hero);
  // Only the square is moved, not the drawn position: getNextWalk counts the remaining nodes from
  // the square and finds none.
  e->squareX = hero->squareX;
  e->squareY = hero->squareY;
  signals.clear();
  e->getNextWalk();
  EXPECT_EQ(e->nodesToTarget, 0);
  // The battle model hears REACH_END first and answers with the strike on the hero inside it:
  // the enemy dies there, unrewarded (this listener comes after the model's).
  EXPECT_EQ(signals, (std::vector<int32_t>{Signal::END_KILL, Signal::REACH_END}));
  EXPECT_FALSE(e->alive);
  EXPECT_TRUE(e->noReward);
  // An enemy that gets through costs the perfect result although it dies in doing so.
  EXPECT_FALSE(m->isPerfect);
}

TEST_F(EnemySpriteTest, ACarrierReleasesItsCargoWhereItFell) {
  auto hulk = walker("bog_hulk");
  ASSERT_TRUE(hulk->get_hasSpawns());
  ASSERT_EQ(hulk->spawnLocs->size(), 2u);
  // The cargo takes the carrier's level; the rat's base of 18 and gain of 3 give its health, and
  // two rats make the sum.
  const double ratHp = Formula::statEnemy("hp", hulk->level, "easy", 18, 3);
  EXPECT_DOUBLE_EQ(hulk->cargoHealth, 2 * ratHp);
  // 2.5 s of walking, so the carrier has a path and a progress for its cargo to take over.
  for (int i = 0; i < 150; ++i) hulk->updateWalk(STEP);
  const int32_t before = m->_enemies->length;
  hulk->takeHP(hulk->health + 1);
  EXPECT_TRUE(hulk->dying || !hulk->alive);
  EXPECT_EQ(m->count("apc_spawn"), 1) << "one type, announced once";
  std::vector<Ref<EnemySprite>> rats;
  // The member list can hold empty places, so each entry is checked before its name is read.
  for (const auto& e : *m->_enemies->members)
    if (e && e != hulk && e->name == "mire_rat") rats.push_back(e);
  ASSERT_EQ(rats.size(), 2u);
  // The carrier may already have left the list, which the last term allows for.
  EXPECT_EQ(m->_enemies->length, before + 2 - (hulk->alive ? 0 : 1));
  for (const auto& rat : rats) {
    EXPECT_EQ(rat->squareX, hulk->squareX);
    EXPECT_EQ(rat->walkProgress, hulk->walkProgress) << "continuing the carrier's walk";
    EXPECT_FALSE(rat->spawning) << "no effect: ready at once";
    EXPECT_EQ(rat->previousNodes->size(), hulk->previousNodes->size() + 1)
        << "a copy of the carrier's walk, then its own start square";
  }
  EXPECT_EQ(rats[0]->walkOffsetX, -10) << "two entries: each takes its own point";
  EXPECT_EQ(rats[1]->walkOffsetX, 10);
  EXPECT_FALSE(hulk->get_hasSpawns());

  // One entry: the carrier's own walk offset.
  auto single = walker("bog_hulk");
  // With a single entry the entry's own point is not used; the creature stays on the carrier's
  // line.
  single->spawnLocs->pop_back();
  single->setWalkOffset(0.1, -0.2);
  // Called directly, so the release is tested without a death. The new creature is then the last
  // member of the list.
  single->onDeathSpawn(false);
  auto last = (*m->_enemies->members)[size_t(m->_enemies->length - 1)];
  EXPECT_EQ(last->walkOffsetX, 0.1);
  EXPECT_EQ(last->walkOffsetY, -0.2);

  // An instant kill releases nothing.
  auto nuked = walker("bog_hulk");
  const int32_t count = m->_enemies->length;
  // The count may only stay or drop by the carrier itself; a cargo let out would raise it.
  nuked->instaKill();
  EXPECT_EQ(m->_enemies->length, count - (nuked->alive ? 0 : 1));
}

TEST_F(EnemySpriteTest, DeathPaysStartsTheDeathEffectAndEndsWithIt) {
  auto e = walker();
  signals.clear();
  // More than the rat's 18 health. The reward is signalled before the kill starts, and dying is
  // not yet dead: alive holds until the death effect has run out.
  e->takeHP(100);
  EXPECT_EQ(signals, (std::vector<int32_t>{Signal::MAKE_REWARD, Signal::START_KILL}));
  EXPECT_TRUE(e->dying);
  ASSERT_EQ(e->effectGroup->_sprites->size(), 1u);
  auto effect = std::dynamic_pointer_cast<Effect>(e->effectGroup->_sprites->front());
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->name, "death");
  // The update meant for dying creatures too: it hides the shadow and plays the effects on, and
  // the end of the death effect is what kills the enemy.
  e->updateFromModelEvenIfDying(STEP);
  EXPECT_FALSE(e->shadow && e->shadow->visible) << "a dying creature hides its shadow";
  for (int i = 0; i < 60 && e->alive; ++i) e->updateFromModelEvenIfDying(STEP);
  EXPECT_FALSE(e->alive) << "the death effect's end kills it";
  EXPECT_EQ(signals.back(), Signal::END_KILL);
  EXPECT_TRUE(e->justDied);

  auto quiet = walker();
  // Drops the reward signal alone; the kill itself starts as usual.
  quiet->noReward = true;
  signals.clear();
  quiet->takeHP(100);
  EXPECT_EQ(signals, (std::vector<int32_t>{Signal::START_KILL}));
}

TEST_F(EnemySpriteTest, TheEnemysShadowFollowsItsSize) {
  auto e = walker();
  ASSERT_TRUE(e->creatureShadow);
  ASSERT_TRUE(e->shadow);
  EXPECT_EQ(e->shadow->alpha, 0.5);
  EXPECT_TRUE(std::find(field->_shadows->members->begin(), field->_shadows->members->end(),
                        e->shadow) != field->_shadows->members->end())
      << "registered on the shadow layer";
  // Made before the kind's shadow size is read: a new enemy's 1.0.
  EXPECT_DOUBLE_EQ(e->creatureShadow->creatureSize, e->get_width() * 0.75 / m->getSquareHeight());
  // A reference of its own, because kill() clears the enemy's, and the layer still has to be
  // searched for this shadow afterwards.
  auto shadow = e->shadow;
  e->kill();
  EXPECT_FALSE(e->shadow);
  EXPECT_TRUE(std::find(field->_shadows->members->begin(), field->_shadows->members->end(),
                        shadow) == field->_shadows->members->end())
      << "killed outright: off the layer at once";

  struct Size {
    double size;
    int32_t frame;
  };
  for (const Size& c : {Size{0.3, 3}, Size{0.075, 0}, Size{0.8, 6}, Size{1.2, 6}}) {
    CreatureShadow s;
    // Preset to 6, so a smaller result has to come from the setter. Sizes above 0.8 do not go past
    // frame 6.
    s.biggestFrame = 6;
    s.set_creatureSize(c.size);
    EXPECT_EQ(s.biggestFrame, c.frame) << c.size;
  }
  auto lifted = make<CreatureShadow>(m->getSquareHeight());
  struct Lift {
    double height;
    int32_t frame;
  };
  // The higher the creature, the smaller the frame: 6 on the ground, 4 at a height of 1.25, and 0
  // from 2.5 upwards, without going below it.
  for (const Lift& c : {Lift{0, 6}, Lift{1.25, 4}, Lift{2, 2}, Lift{2.5, 0}, Lift{3, 0}}) {
    lifted->updateShadow(c.height);
    EXPECT_EQ(lifted->shadow->animation->frameIndex, c.frame) << c.height;
  }
  // Gives 0.75, by the same formula as the enemy's own shadow above, and lowers the largest frame
  // by one.
  lifted->set_creatureSize(48 * 0.75 / 48);
  EXPECT_EQ(lifted->biggestFrame, 5) << "48 pixels wide on 48-pixel squares";
  lifted->kill();
}

// Both styles draw an enemy's shadow as the original art at the whole step of the square: the
// HD frames, four times finer, stand as wide as the original's (within a tenth) at the
// squares of 800x600 to 1920x1080, where the HD shadows stood at about half.
TEST_F(EnemySpriteTest, AShadowIsAsWideInBothStyles) {
  const auto drawnWidth = [&](bool hd, double square) {
    // Set before the shadow is made, so that it is built in the style being measured.
    hub->options = test::spriteModeOptions(hd);
    auto shadow = make<CreatureShadow>(square);
    shadow->updateShadow(0);
    // The frame as the field draws it: the HD frame, finer, is scaled down by the sprite.
    auto& o = *shadow->shadow;
    // Takes the larger of the reported width and the scaled frame width. abs() is needed because a
    // mirrored sprite has a negative scale.
    const double w = std::max(o.get_width(), o.frameWidth * std::abs(o.scale->x));
    shadow->kill();
    return w;
  };
  for (double square : {28.0, 32.0, 42.0, 56.0, 64.0}) {
    const double original = drawnWidth(false, square);
    // Two widths of 0 would pass the comparison below, so the original must draw something first.
    ASSERT_GT(original, 0) << square;
    EXPECT_NEAR(drawnWidth(true, square), original, original / 10) << "on squares of " << square;
  }
}

// --- the visible state of a creature: health bar, flash, effect layers ---

TEST_F(EnemySpriteTest, TheHealthBarGoesFromGreenThroughYellowToRed) {
  // Set before the enemy is made, since its bar takes its height from the square: 40 / 5 = 8.
  field->squareWidth = field->squareHeight = 40;
  auto e = walker();
  // An enemy's bar is 0.8 of its own width (whole pixels), a fifth of a square high.
  const double frame = std::floor(e->get_width() * 0.8);
  EXPECT_EQ(e->hp_black->get_width(), frame);
  EXPECT_EQ(e->hp_black->get_height(), 8);
  struct Row {
    double share;
    uint32_t bar, back;
    double width;
  };
  const double max = e->cStats->hp;
  // The colour runs in two halves: above half health green is full and red rises, below it red is
  // full and green falls. At 0.75 red is 2 * 0.25 * 255, cut to 127 or 0x7F. The background has a
  // quarter of each part, rounded down: 0xFF gives 0x3F, 0x7F gives 0x1F.
  for (const Row& r : {Row{1, 0x00FF00, 0x003F00, 1}, Row{0.75, 0x7FFF00, 0x1F3F00, 0.75},
                       Row{0.5, 0xFFFF00, 0x3F3F00, 0.5}, Row{0.25, 0xFF7F00, 0x3F1F00, 0.25},
                       Row{0, 0xFF0000, 0x3F0000, 0}}) {
    e->health = max * r.share;
    e->updateHPBar();
    EXPECT_EQ(e->hp_sprite->color, 0xFF000000u | r.bar) << r.share;
    EXPECT_EQ(e->hp_sprite_bkg->color, 0xFF000000u | r.back) << r.share;
    // The fill is two pixels smaller than the black bar in both directions, which leaves a frame
    // around it.
    EXPECT_DOUBLE_EQ(e->hp_sprite->get_width(), r.width * (frame - 2)) << r.share;
    EXPECT_EQ(e->hp_sprite->get_height(), 6);
  }
  // A bar without a maximum, or a health that is no number, shows empty.
  for (double hp : {std::nan(""), 5.0}) {
    // Pairs a NaN health with the real maximum, then a health of 5 with a maximum of 0, where a
    // plain division gives infinity. Neither may reach the width.
    e->health = hp;
    e->cStats->hp = std::isnan(hp) ? max : 0;
    e->updateHPBar();
    EXPECT_EQ(e->hp_sprite->get_width(), 0) << hp;
  }
  e->cStats->hp = max;
}

TEST_F(EnemySpriteTest, AHitFlashesForAQuarterSecondOfModelTime) {
  auto e = walker();
  // Frozen first: the flash then has a colour of its own, and its end must bring back the freeze
  // tint and not clear it.
  e->isFrozen = true;
  e->showEffect("freeze");
  EXPECT_EQ(e->colorOffset, CreatureSprite::FREEZE_COLOR & 0xFFFFFF);
  e->showEffect("damage");
  EXPECT_EQ(e->colorOffset, 0x6699FFu) << "red 102, green 153, blue 255";
  EXPECT_TRUE(e->useColorTransform);
  // Still inside the flash; the 0.05 that follows completes the quarter second.
  e->updateEffects(0.2);
  EXPECT_EQ(e->colorOffset, 0x6699FFu);
  e->updateEffects(0.05);
  EXPECT_EQ(e->colorOffset, CreatureSprite::FREEZE_COLOR & 0xFFFFFF);
  e->isFrozen = false;
  e->showEffect("damage");
  EXPECT_EQ(e->colorOffset, CreatureSprite::SMACK_COLOR & 0xFFFFFF);
  // The whole flash passes in a single update and still has to end cleanly, with no offset left.
  e->updateEffects(0.25);
  EXPECT_EQ(e->colorOffset, 0u);
  EXPECT_FALSE(e->useColorTransform) << "alpha 1, white, no offset";
  e->set_color(0xFFFFFFFF);
  e->updateColorTransform();
  EXPECT_FALSE(e->useColorTransform) << "opaque white counts as untinted";
}

TEST_F(EnemySpriteTest, EffectsAreCentredOffsetAndRetiredTheUpdateAfterTheyEnd) {
  auto e = walker();
  const size_t before = e->effectGroup->_sprites->size();
  EXPECT_FALSE(e->showEffect("no_such_effect"));
  EXPECT_EQ(e->effectGroup->_sprites->size(), before) << "nothing shown";
  EXPECT_FALSE(e->showEffect("dark")) << "dark shows dark_smoke and returns nothing";
  // The caller gets nothing back for "dark", so the effect shown has to be picked up as the newest
  // in the group.
  auto smoke = std::dynamic_pointer_cast<Effect>(e->effectGroup->_sprites->back());
  ASSERT_TRUE(smoke);
  EXPECT_EQ(smoke->name, "dark_smoke");
  // Members of a layer stand relative to it; the layer stands at the frame's top-left.
  EXPECT_DOUBLE_EQ(smoke->x - e->effectGroup->x, (e->get_width() - smoke->get_width()) * 0.5)
      << "centred on the frame";
  (*e->effectOffsets)["death"] = make<KtPoint>(0.0, -10.0);
  // The offset stored under the effect's name is added to the centred place, here -10 in y, which
  // moves it up.
  auto puff = std::dynamic_pointer_cast<Effect>(e->showEffect("death"));
  ASSERT_TRUE(puff);
  EXPECT_DOUBLE_EQ(puff->y - e->effectGroup->y, (e->get_height() - puff->get_height()) * 0.5 - 10);
  // The third argument picks the group: false puts the effect into the back one.
  auto back = e->showEffect("death", false, false);
  EXPECT_EQ(e->effectGroup_back->_sprites->back(), back);
  int steps = 0;
  // Runs until the animation is over, with a cap of 120 steps or 2 s.
  while (puff->active && steps < 120) {
    e->updateEffects(STEP);
    ++steps;
  }
  ASSERT_FALSE(puff->active) << "the puff's animation ends";
  auto& front = *e->effectGroup->_sprites;
  EXPECT_NE(std::find(front.begin(), front.end(), puff), front.end()) << "still there in that step";
  // Retiring takes two updates: the one that ends the effect leaves it in the group, the next
  // takes it out and kills it. Code that goes through the group can therefore meet inactive
  // effects.
  e->updateEffects(STEP);
  EXPECT_EQ(std::find(front.begin(), front.end(), puff), front.end()) << "retired in the next";
  EXPECT_FALSE(puff->alive) << "killed, for the pool";
  EXPECT_TRUE(e->alive) << "a death effect kills only a dying creature";
}

TEST_F(EnemySpriteTest, SwimmingStartsOneSquareAheadAndEndsOnLand) {
  // A single water square takes the enemy through the stages one by one: pre on square 1, onTile
  // on 2, post on 3 and none on 4.
  m->water = {{2, 5}};
  auto e = walker();
  e->stats->walk_speed = 2;  // a square a second
  ASSERT_FALSE(e->swim->pre);
  auto walkTo = [&](int32_t x) {
    // Stops on the very step that changes the square, so the flags are those set by that change. A
    // square takes about 60 steps, well inside the 200.
    for (int i = 0; i < 200 && e->squareX < x; ++i) e->updateWalk(STEP);
  };
  walkTo(1);
  EXPECT_TRUE(e->swim->pre) << "the next square is water";
  EXPECT_EQ(e->swim->waterType, "pond");
  EXPECT_FALSE(e->swim->onTile);
  walkTo(2);
  EXPECT_TRUE(e->swim->onTile) << "standing in the water";
  EXPECT_TRUE(e->swim->yes);
  EXPECT_FALSE(e->swim->post);
  walkTo(3);
  EXPECT_TRUE(e->swim->post) << "walking on from the water onto land";
  EXPECT_FALSE(e->swim->onTile);
  walkTo(4);
  EXPECT_FALSE(e->swim->post);
  EXPECT_FALSE(e->swim->yes) << "out again";
}

TEST_F(EnemySpriteTest, TheCargoIsAnnouncedAtEveryChangeOfType) {
  auto carrier = walker("bog_hulk");
  auto entry = [](const std::string& kind, double x) {
    return make<StructStringNumPoint>(kind, 1, std::make_shared<vellum::geom::Point>(x, 0));
  };
  const int32_t before = m->_enemies->length;
  // A type is compared with the one just before it, not with those seen so far: rat, rat, hulk,
  // rat makes three announcements for four creatures. What follows the comma is not part of the
  // kind.
  m->apcSpawn(carrier, "enemy", "", {entry("mire_rat", 1), entry("", 2), entry("bog_hulk,effect=x", 3),
                                     entry("mire_rat", 4)}, "");
  EXPECT_EQ(m->count("apc_spawn"), 3) << "rat, (rat again), hulk, rat";
  EXPECT_EQ(m->_enemies->length, before + 4);
  auto third = (*m->_enemies->members)[size_t(before + 2)];
  EXPECT_EQ(third->name, "bog_hulk") << "the kind before the marker";
  EXPECT_EQ((*m->_enemies->members)[size_t(before + 1)]->name, "mire_rat") << "an empty text keeps the type";

  m->triggers.clear();
  // The trigger goes out for another side as well, although no creature is made.
  m->apcSpawn(carrier, "defender", "mire_rat", {entry("mire_rat", 1)}, "");
  EXPECT_EQ(m->_enemies->length, before + 4) << "only the enemy side makes creatures";
  EXPECT_EQ(m->count("apc_spawn"), 1);
  m->triggers.clear();
  m->apcSpawn(carrier, "enemy", "mire_rat", {}, "");
  EXPECT_TRUE(m->triggers.empty()) << "no entries, no trigger";
}

TEST_F(EnemySpriteTest, StationaryAndExaltedTypes) {
  auto params = hub->factory_enemy->getEnemyParams("mire_rat", true);
  params->level = 1;
  params->list_types->push_back("stationary");
  auto post = make<EnemySprite>(params, hub->factory_enemy->getEnemyGraphic(params), m);
  m->addEnemy(post);
  m->placeEnemy(post, 0, 5, true, 0, 0, false);
  EXPECT_EQ(post->nextLoc->x, 0) << "a stationary enemy chooses no first step";
  post->startSpawn(false, true);
  EXPECT_EQ(post->state_move, EnemySprite::EnemyState::SIT);
  EXPECT_EQ(post->get_currSpeed(), 0);

  // Reuses the record with its last type replaced, so the checks on the stationary enemy have to
  // be done by now.
  params->list_types->back() = "exalted";
  auto foe = make<EnemySprite>(params, hub->factory_enemy->getEnemyGraphic(params), m);
  m->addEnemy(foe);
  m->placeEnemy(foe, 0, 5, false);
  EXPECT_TRUE(foe->isExalted);
  EXPECT_EQ(m->exaltedFoe, foe);
  signals.clear();
  foe->takeHP(1000);
  EXPECT_EQ(signals, (std::vector<int32_t>{Signal::MAKE_REWARD, Signal::START_KILL,
                                           Signal::START_KILL_EXALTED}));
  // 299 steps are just short of 5 s. Two more follow the check, so that rounding in the sum cannot
  // hold back the end.
  for (int i = 0; i < 299; ++i) foe->updateFade(STEP);
  EXPECT_EQ(signals.back(), Signal::START_KILL_EXALTED) << "the fade takes 5 s";
  foe->updateFade(STEP);
  foe->updateFade(STEP);
  EXPECT_EQ(signals.back(), Signal::END_KILL_EXALTED);
  post->destroy();
  foe->destroy();
}

}  // namespace
}  // namespace com::corvanta::vexil
