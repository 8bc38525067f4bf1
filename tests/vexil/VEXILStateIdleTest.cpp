// An idle frame of a game screen must not touch the heap. Including CountingAllocator.h here
// replaces the global operator new and delete of the whole test binary; the count is read
// around the frames measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vexil/progress/AchievementPopup.h"

#include "CountingAllocator.h"
#include "OptionsTestUtil.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "loom/media/Mixer.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Random.h"
#include "vellum/core/Reflect.h"
#include "vexil/BattleHarness.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/ScreenFixture.h"
#include "vexil/StartUpFixture.h"
#include "vexil/WindowStartUpFixture.h"
#include "vexil/app/Main.h"
#include "vexil/app/VEXILState.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/creatures/CreatureAttack.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/Zone.h"
#include "vexil/effects/Effect.h"
#include "vexil/enums/WaitTarget.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleMcguffinMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/hud/UI_EnemyWaveBlock.h"
#include "vexil/party/Character.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Cutscene.h"
#include "vexil/screens/State_Options.h"
#include "vexil/screens/State_Overworld.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Town.h"
#include "vexil/screens/State_YouGot.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/Popup_Options_SubMenu.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"
// Last: it opens kite::testing, which would hide ::testing from the fixtures above.
#include "kite/system/SoundTestFixture.h"

namespace com::corvanta::vexil {
namespace {

class VEXILStateIdleTest : public testing::SampleScreenFixture {
 protected:
  // One update period a frame: 17, 17, 16 ms, so each frame runs one step and one draw.
  void idleFrame() {
    static const int64_t periods[] = {17, 17, 16};
    frame(periods[_frame++ % 3]);
  }
  uint64_t countOver(int frames) {
    return countingAllocator::countOver(frames, [this] { idleFrame(); });
  }

 private:
  int _frame = 0;
};

TEST_F(VEXILStateIdleTest, TheSampleScreenAllocatesNothingInAFrame) {
  auto s = openSample();
  stage->setPointerPosition(200, 146);  // resting on a button
  // Past the first second, so the frame-rate counter runs too, and its window is growing.
  for (int i = 0; i < 120; ++i) idleFrame();
  ASSERT_TRUE(s->module->_rollingArray);
  int32_t counted = s->module->_totalCount;
  EXPECT_EQ(countOver(100), 0u);
  EXPECT_EQ(s->module->_totalCount, counted + 100);
}

// The battle screen paused over the sample map: only its HUD moves.
class BattleScreenIdleTest : public test::BattleScreenFixture {};

TEST_F(BattleScreenIdleTest, APausedBattleFrameAllocatesNothing) {
  auto s = openBattle();
  s->changeTimeMult(0);
  static const int64_t periods[] = {17, 17, 16};
  int k = 0;
  for (int i = 0; i < 120; ++i) frame(periods[k++ % 3]);
  // A banner of an achievement the battle's start unlocked is no idle frame: let it end first.
  for (int i = 0; i < 400 && AchievementPopup::ActivePopup; ++i) frame(periods[k++ % 3]);
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  EXPECT_EQ(countingAllocator::countOver(300, [&] { frame(periods[k++ % 3]); }), 0u);
}

// Paused while enemies fade in: each one's fade tween ticks every frame, and a tick is called
// where it is kept, never copied.
TEST_F(BattleScreenIdleTest, APausedFrameWithEnemiesFadingInAllocatesNothing) {
  auto s = openBattle();
  s->changeTimeMult(0);
  static const int64_t periods[] = {17, 17, 16};
  int k = 0;
  for (int i = 0; i < 120; ++i) frame(periods[k++ % 3]);
  std::vector<Ref<EnemySprite>> fading;
  for (int i = 0; i < 3; ++i) fading.push_back(s->_model->spawnEnemyManually("mire_rat", 1, "a"));
  for (int i = 0; i < 5; ++i) frame(periods[k++ % 3]);
  EXPECT_EQ(countingAllocator::countOver(30, [&] { frame(periods[k++ % 3]); }), 0u);
  for (const auto& e : fading) {
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->spawning);
    EXPECT_GT(e->tweenTime, 0) << "still fading in";
  }
}

// The health bar and the wave bar set their labels every frame, mostly to the text they show:
// the label's base format is set again in place, not cloned.
TEST_F(BattleScreenIdleTest, HudLabelsSetEveryFrameAllocateNothing) {
  auto s = openBattle();
  auto bar = s->_mcguffinMenu ? s->_mcguffinMenu->healthBar : nullptr;
  ASSERT_TRUE(bar);
  ASSERT_TRUE(s->_enemyWaveBar);
  const double amount = bar->amount;
  GameClock::elapsed = 1.0 / 60;
  for (int i = 0; i < 5; ++i) s->_enemyWaveBar->update(1.0 / 60);
  const uint64_t made = countingAllocator::countOver(120, [&] {
    bar->set_amount(amount);
    s->_enemyWaveBar->update(1.0 / 60);
  });
  GameClock::elapsed = 0;
  EXPECT_EQ(made, 0u);
  ASSERT_TRUE(bar->amountLabel);
  EXPECT_EQ(bar->amountLabel->text, Conventions::print(Conventions::floorInt(amount)));
}

// The battle at speed 1, enemies walking the road, past the warm-up: the model steps, the
// sprites move and the HUD counts, and none of it touches the heap.
TEST_F(BattleScreenIdleTest, ASteadyBattleFrameAllocatesNothing) {
  auto s = openBattle();
  s->changeTimeMult(1);
  static const int64_t periods[] = {17, 17, 16};
  int k = 0;
  // The banner the opening won shows from the frame after; the count starts once it is gone.
  frame(periods[k++ % 3]);
  for (int i = 0; i < 400 && AchievementPopup::ActivePopup; ++i) frame(periods[k++ % 3]);
  // The wave clock stopped: a spawn makes its enemy, and this frame is the one between spawns.
  s->_model->wavesActive = false;
  std::vector<Ref<EnemySprite>> walking;
  for (int i = 0; i < 6; ++i) walking.push_back(s->_model->spawnEnemyManually("mire_rat", 1, "a"));
  // Past their fade-in, so they walk.
  for (int i = 0; i < 150; ++i) frame(periods[k++ % 3]);
  double before = 0;
  for (const auto& e : walking) before += e->x + e->y;
  EXPECT_EQ(countingAllocator::countOver(60, [&] { frame(periods[k++ % 3]); }), 0u);
  double after = 0;
  for (const auto& e : walking) {
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->spawning);
    after += e->x + e->y;
  }
  EXPECT_NE(before, after) << "the enemies walked";
}

// The sample battle running at speed 4 over its own waves: they go out and their blocks move
// along the bar, enemies are spawned, fade in (each fade's end) and walk. A spawn's frame
// makes the enemy, and the next one lays out the wave block's new count (text is laid out
// anew); every other frame allocates nothing. Counted past the first wave's save, and before
// any enemy nears the end of its road.
TEST_F(BattleScreenIdleTest, ARunningBattleFrameWithoutASpawnAllocatesNothing) {
  auto s = openBattle();
  auto model = s->_model;
  s->changeTimeMult(1);
  static const int64_t periods[] = {17, 17, 16};
  int k = 0;
  // The banner the opening won shows from the frame after; the count starts once it is gone.
  frame(periods[k++ % 3]);
  for (int i = 0; i < 400 && AchievementPopup::ActivePopup; ++i) frame(periods[k++ % 3]);
  s->changeTimeMult(4);
  for (int i = 0; i < 400 && model->wavesCount < 1; ++i) frame(periods[k++ % 3]);
  ASSERT_GE(model->wavesCount, 1);
  for (int i = 0; i < 5; ++i) frame(periods[k++ % 3]);
  std::vector<std::pair<int, uint64_t>> allocating;
  int spawnless = 0, spawns = 0, fadedIn = 0;
  bool spawnedBefore = false;
  for (int i = 0; i < 150; ++i) {
    const int32_t ids = EnemySprite::ID_COUNT;
    int fading = 0;
    for (const auto& e : model->getAllEnemies()) fading += e && e->spawning;
    const uint64_t made = countingAllocator::countOver(1, [&] { frame(periods[k++ % 3]); });
    for (const auto& e : model->getAllEnemies()) fading -= e && e->spawning;
    const bool afterSpawn = spawnedBefore;
    spawnedBefore = EnemySprite::ID_COUNT != ids;
    if (spawnedBefore) ++spawns;
    if (spawnedBefore || afterSpawn) continue;
    fadedIn += fading;
    ++spawnless;
    if (made) allocating.emplace_back(i, made);
  }
  std::string frames;
  for (const auto& [i, n] : allocating) frames += " " + std::to_string(i) + ":" + std::to_string(n);
  EXPECT_TRUE(allocating.empty()) << "frames (index:allocations) of " << spawnless
                                  << " without a spawn:" << frames;
  EXPECT_GT(spawnless, 100);
  EXPECT_GT(spawns, 0);
  EXPECT_GT(fadedIn, 0) << "a fade-in ended in a frame without a spawn";
  for (const auto& e : model->getAllEnemies()) EXPECT_GT(e->nodesToTarget, 4) << "none near the end";
}

// The sample battle at speed 4 over its own waves with three heroes placed beside the road
// where its enemies walk, each too sturdy to fall: blows and splashes land, the weak heroes'
// tutorial triggers are queued and fall due, and the waves go on. Counted apart: a
// spawn's frame and the next (the wave block's count), and a frame in which the HUD's
// figures change and the next (kills, purse, waves: their texts are laid out anew). Every
// other frame of the fight allocates nothing (damage numbers off: a number is made anew).
TEST_F(BattleScreenIdleTest, AFightingBattleFrameWithoutASpawnAllocatesNothing) {
  hub->options->set("gameplay.battle_numbers", vellum::core::Dynamic(false));
  auto s = openBattle();
  auto model = s->_model;
  auto field = s->_battlefield;
  static const int64_t periods[] = {17, 17, 16};
  int k = 0;
  s->changeTimeMult(4);
  for (int i = 0; i < 600 && model->getAllEnemies().size() < 2; ++i) frame(periods[k++ % 3]);
  auto walking = model->getAllEnemies();
  ASSERT_FALSE(walking.empty());
  // Each hero on the free square nearest the first enemy's, so the road passes in reach.
  const int32_t ex = walking[0]->squareX, ey = walking[0]->squareY;
  walking.clear();
  std::vector<std::pair<int32_t, int32_t>> taken;
  std::vector<Ref<DefenderSprite>> heroes;
  for (const auto& hero : {ox, bow1, bow2}) {
    int32_t bx = -1, by = -1, best = 1 << 30;
    for (int32_t y = 0; y < field->heightInSquares; ++y)
      for (int32_t x = 0; x < field->widthInSquares; ++x) {
        const int32_t d = (x - ex) * (x - ex) + (y - ey) * (y - ey);
        if (d >= best || !field->isSquareLegal(x, y)) continue;
        if (std::find(taken.begin(), taken.end(), std::make_pair(x, y)) != taken.end()) continue;
        best = d, bx = x, by = y;
      }
    ASSERT_GE(bx, 0);
    taken.emplace_back(bx, by);
    auto d = model->placeDefender(hero, nullptr, bx, by, false);
    ASSERT_TRUE(d);
    d->cStats->hp = 1e6;
    d->setHP(1e6);
    heroes.push_back(d);
  }
  // Past the first blows and splashes, which grow the kept lists, and past the banner of an
  // achievement the battle unlocked (its slides are no fighting frames).
  for (int i = 0; i < 120; ++i) frame(periods[k++ % 3]);
  for (int i = 0; i < 400 && AchievementPopup::ActivePopup; ++i) frame(periods[k++ % 3]);
  EXPECT_FALSE(AchievementPopup::ActivePopup);
  auto bar = s->_enemyWaveBar;
  ASSERT_TRUE(bar);
  const auto fading = [&bar] {
    int n = 0;
    for (size_t b = 0; bar->list_blocks && b < bar->list_blocks->size(); ++b)
      n += (*bar->list_blocks)[b] && (*bar->list_blocks)[b]->finished;
    return n;
  };
  std::vector<std::pair<int, uint64_t>> allocating;
  std::vector<std::pair<EnemySprite*, double>> health;
  health.reserve(64);
  int counted = 0, spawns = 0, hurt = 0;
  bool apartBefore = false;
  // Before the first enemies reach the end of the road.
  for (int i = 0; i < 220; ++i) {
    const int32_t ids = EnemySprite::ID_COUNT, kills = model->kills, waves = model->wavesCount;
    const int faded = fading();
    const double gold = model->_gold, psi = s->psi;
    health.clear();
    for (const auto& e : model->getAllEnemies()) health.emplace_back(e.get(), e->health);
    double heroHealth = 0;
    for (const auto& d : heroes) heroHealth += d->health;
    const uint64_t made = countingAllocator::countOver(1, [&] { frame(periods[k++ % 3]); });
    const bool spawned = EnemySprite::ID_COUNT != ids;
    spawns += spawned;
    const bool apart = spawned || kills != model->kills || waves != model->wavesCount ||
                       gold != model->_gold || psi != s->psi || faded != fading();
    const bool afterApart = apartBefore;
    apartBefore = apart;
    if (apart || afterApart) continue;
    ++counted;
    for (const auto& e : model->getAllEnemies())
      for (const auto& [sprite, was] : health) hurt += sprite == e.get() && e->health < was;
    for (const auto& d : heroes) heroHealth -= d->health;
    hurt += heroHealth > 0;
    if (made) allocating.emplace_back(i, made);
  }
  std::string frames;
  for (const auto& [i, n] : allocating) frames += " " + std::to_string(i) + ":" + std::to_string(n);
  EXPECT_TRUE(allocating.empty()) << "frames (index:allocations) of " << counted
                                  << " counted:" << frames;
  EXPECT_GT(counted, 150);
  EXPECT_GT(spawns, 0);
  EXPECT_GT(hurt, 10) << "blows landed in counted frames";
}

// Late in a battle the enemies at the end of the road strike the protected hero while it dies,
// and each blow tells of its death again. The screen answers every time: the fragments' draws
// are taken (90 a blow) and "defender_die" is queued, then tried against each tutorial, whose
// conditions are read in place. Without an effect to show, nothing is made.
TEST_F(BattleScreenIdleTest, ADyingHeroStruckAgainAllocatesNothing) {
  auto s = openBattle();
  auto model = s->_model;
  ASSERT_TRUE(model);
  auto hero = model->get__mcguffin();
  ASSERT_TRUE(hero && hero->alive);
  const std::string longer = "a condition named past the short-string length";
  s->list_tuts.push_back(vellum::core::make<TutorialBucket>(
      "not_a_trigger_sent_here", TutorialBucket::Pairs{}, TutorialBucket::Pages{},
      TutorialBucket::Pairs{vellum::core::make<StructStringStringPair>(longer, longer)}));
  struct Draws {
    int64_t n = 0;
    Draws() {
      vellum::core::Random::setSource([this] {
        ++n;
        return 0.5;
      });
    }
    ~Draws() { vellum::core::Random::setSource(nullptr); }
  } draws;
  // A blow, and the tutorial clock past its queued trigger, which then falls due.
  const auto strike = [&] {
    hero->setHP(0);
    s->updateTutorial(0.2);
  };
  strike();
  ASSERT_TRUE(hero->dying);
  const int64_t first = draws.n;
  strike();
  const int64_t blow = draws.n - first;
  EXPECT_EQ(blow, 90) << "15 fragments of 6 draws";
  EXPECT_EQ(countingAllocator::countOver(3, strike), 0u);
  EXPECT_EQ(draws.n, first + 4 * blow) << "each blow draws for its fragments as the last did";
  EXPECT_TRUE(hero->dying);
  EXPECT_FALSE(s->list_tuts.back()->shownYet);
}

// The hero panel's steady frame: four spells cooling, each sending its readiness, makes
// nothing new (one parameter list per button, kept).
TEST_F(BattleScreenIdleTest, TheHeroPanelWithFourSpellsCoolingAllocatesNothing) {
  keeper->skillLevels->attacks = {1, 1, 1, 1};
  auto s = openBattle();
  auto menu = s->_mcguffinMenu;
  ASSERT_TRUE(menu);
  for (const auto& spell : menu->spells) {
    ASSERT_TRUE(spell);
    spell->COOLDOWN_TIME = 1000;
    menu->cooldownSpell(spell);
  }
  GameClock::elapsed = 1.0 / 60;
  for (int i = 0; i < 10; ++i) menu->update(1.0 / 60);
  EXPECT_EQ(countingAllocator::countOver(300, [&] { menu->update(1.0 / 60); }), 0u);
  GameClock::elapsed = 0;
  EXPECT_GT(menu->spellCools[0], 0) << "still cooling";
}

// The battle screen answering status icons with plain 10 × 8 ones.
class IconsBattle : public test::CountingBattle {
 public:
  vellum::core::Dynamic requestEffect(const vellum::core::Dynamic&, const Params&) override {
    auto icon = vellum::core::make<Effect>();
    icon->makeGraphic(10, 8, 0xFF40C040u);
    return vellum::core::Dynamic(vellum::core::Ref<vellum::core::Object>(icon));
  }
};

// The defender panel's steady frame with three statuses: the icons and their tooltips are
// kept, so no widget is made (only allocations of a sprite's size or more are counted).
TEST_F(BattleScreenIdleTest, TheDefenderPanelWithThreeStatusesMakesNoWidget) {
  auto s = openBattle<IconsBattle>();
  auto menu = s->_battleDefMenu;
  ASSERT_TRUE(menu);
  auto d = s->_model->placeDefender(ox, nullptr, 8, 3, false);
  ASSERT_TRUE(d);
  s->onSelectDefender(d);
  for (const char* type : {"burn", "chill", "poison"})
    d->getStatusEffectsUnsafe()->push_back(vellum::core::make<StatusEffect>(1000, 1, type));
  d->hasAnyStatus = true;
  GameClock::elapsed = 1.0 / 60;
  for (int i = 0; i < 5; ++i) menu->update(1.0 / 60);
  ASSERT_TRUE(menu->list_status_icons);
  const size_t icons = menu->list_status_icons->size();
  EXPECT_GT(icons, 0u);
  countingAllocator::minSize = sizeof(kite::KtSprite);
  const uint64_t made = countingAllocator::countOver(120, [&] { menu->update(1.0 / 60); });
  countingAllocator::minSize = 0;
  GameClock::elapsed = 0;
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(menu->list_status_icons->size(), icons);
}

// The model's fixed step over the sample battle, warm: the quad tree and the query lists keep
// their storage from step to step, so once the spawned enemies are in, a step allocates nothing.
class BattleStepAllocationTest : public test::BattleHarness {};

TEST_F(BattleStepAllocationTest, AWarmStepAllocatesNothing) {
  auto setup = sampleSetup();
  setup.transcript = false;
  startSim(setup);
  for (int i = 0; i < 12; ++i) model->spawnEnemyManually(i % 4 == 3 ? "bog_hulk" : "mire_rat", 1, "a");
  // Past their fade-in; the first wave goes out at step 181.
  for (int i = 0; i < 70; ++i) model->update(1.0 / 60);
  EXPECT_EQ(countingAllocator::countOver(100, [&] { model->update(1.0 / 60); }), 0u);
  EXPECT_EQ(model->countEnemies("", false), 12);
}

// Enemies walking square by square: entering a square asks the walk map for the next one and
// the squares left, and adds the square to the walk so far, none of which allocates once an
// enemy is under way. Whole frames end the fade-in (the model alone never does), then the
// model steps as the bench steps it; the waves stay off, so no enemy is spawned meanwhile.
TEST_F(BattleStepAllocationTest, EnemiesEnteringSquaresAllocateNothing) {
  auto setup = sampleSetup();
  setup.transcript = false;
  setup.placements.clear();
  startSim(setup);
  model->wavesActive = false;
  for (int i = 0; i < 6; ++i) model->spawnEnemyManually(i % 2 ? "bog_hulk" : "mire_rat", 1, "a");
  for (int i = 0; i < 200; ++i) sim->step();
  int32_t squares = 0;
  for (const auto& e : model->getAllEnemies()) squares -= e->squareX + e->squareY;
  EXPECT_EQ(countingAllocator::countOver(400, [&] { model->update(1.0 / 60); }), 0u);
  for (const auto& e : model->getAllEnemies()) squares += e->squareX + e->squareY;
  EXPECT_GE(squares, 6) << "each enemy entered a square or more";
  EXPECT_EQ(model->countEnemies("", false), 6);
}

// Strikes the first enemy in its reach every half second through the model's melee route.
class StrikingDefender : public DefenderSprite {
 public:
  void onOverlap(CreatureSprite& enemy, int32_t,
                 const vellum::core::Ref<CreatureAttack>&) override {
    if (wait > 0 || !battle) return;
    battle->fireMelee(self<DefenderSprite>(), enemy.self<CreatureSprite>(), blow);
    wait = 30;
    ++blows;
  }
  void updateFromModel(double dt) override {
    DefenderSprite::updateFromModel(dt);
    if (wait > 0) --wait;
    zone->shape = "circle";
    zone->set_radius(3);
    zone->set_min_radius(0);
  }
  BattleModel* battle = nullptr;
  vellum::core::Ref<CreatureAttack> blow = vellum::core::make<CreatureAttack>();
  int wait = 0;
  int blows = 0;
};

// A fight: the striker's blows land through the model's melee route on three hulks walking by
// (each takes 30 blows, so none falls meanwhile), with the damage numbers off (a number is a new
// sprite with its text drawn anew, not yet pooled). Hits, health, flashes and signals allocate
// nothing once the fight is under way.
TEST_F(BattleStepAllocationTest, AWarmFightingStepAllocatesNothing) {
  auto setup = sampleSetup();
  setup.transcript = false;
  setup.placements.clear();
  startSim(setup);
  hub->options = testing::optionsOf({{"gameplay.battle_numbers", "false"}});
  model->wavesActive = false;
  auto striker = vellum::core::make<StrikingDefender>();
  striker->character = ox;
  striker->charClass = cls("berserker");
  striker->zone = vellum::core::make<Zone>(striker);
  striker->battle = model.get();
  striker->blow->final_damage = 4;
  striker->blow->chance_hit = 1;
  model->placeDefender(ox, striker, 2, 6, false);
  for (int i = 0; i < 3; ++i) model->spawnEnemyManually("bog_hulk", 1, "a");
  for (int i = 0; i < 200; ++i) sim->step();
  ASSERT_GT(striker->blows, 0) << "the fight is under way";
  const int blows = striker->blows;
  double health = 0;
  for (const auto& e : model->getAllEnemies()) health += e->health;
  EXPECT_EQ(countingAllocator::countOver(300, [&] { model->update(1.0 / 60); }), 0u);
  EXPECT_GE(striker->blows - blows, 9) << "a blow every 30 steps";
  for (const auto& e : model->getAllEnemies()) health -= e->health;
  EXPECT_GE(health, 2.0 * (striker->blows - blows)) << "every blow got through the hulk's armour";
  EXPECT_EQ(model->countEnemies("", false), 3);
}

// The steady frames of the road's screens on the game's own start-up and data: the title, the
// save menu, the world map with the mouse over it, the party screen and the town, each
// settled and past its first second, then counted.
class SteadyScreenAllocationTest : public testing::StartUpFixture {
 protected:
  // The allocations of `frames` steps once `warm` steps have run on the screen. The saves the
  // way here queued are written first: the writer's thread allocates in the same process.
  uint64_t steady(int warm = 90, int frames = 120) {
    for (int i = 0; i < warm; ++i) step();
    vellum::core::BackgroundWriter::flush();
    return countingAllocator::countOver(frames, [this] { step(); });
  }
};

TEST_F(SteadyScreenAllocationTest, TheRoadsScreensAllocateNothingInASteadyFrame) {
  ASSERT_GE(startAtTitle(), 0);
  ASSERT_GE(stepUntilUncovered(), 0);
  EXPECT_EQ(steady(), 0u) << "the title";
  press(kite::KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  EXPECT_EQ(steady(), 0u) << "the save menu";
  press(kite::KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  // The mouse over the map: each frame asks every site on screen whether it is under it.
  stage->setPointerPosition(400, 300);
  EXPECT_EQ(steady(), 0u) << "the world map";
  Main::showPartyScreen("skill", "keeper");
  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  stage->setPointerPosition(300, 250);
  EXPECT_EQ(steady(), 0u) << "the party screen";
  kite::KtG::switchState(vellum::core::make<State_Town>(std::string("ford_market"), std::string(), std::string()));
  ASSERT_GE(stepUntilSettled<State_Town>(), 0);
  EXPECT_EQ(steady(), 0u) << "the town";
}

// Steady frames of the game's whole loop in its headless window, as the program runs them:
// the sound mixed and its completions, the step, the draw and the composition of the window.
class SteadyLoopAllocationTest : public testing::WindowStartUpFixture {
 protected:
  // The loop's clock mixes the sound, as without a device, so the music keeps the fake time.
  void SetUp() override {
    WindowStartUpFixture::SetUp();
    loom::media::Mixer::shared().setManual(true);
  }
  void TearDown() override {
    if (SoundManager::bgm2) SoundManager::bgm2->_onLoop = nullptr;
    loom::media::Mixer::shared().setManual(false);
    WindowStartUpFixture::TearDown();
  }
  // One pass of the loop on the 1/60 s clock.
  void loopFrame() {
    ++steps;
    now = static_cast<int64_t>(std::ceil(steps * 1000.0 / 60));
    app->runFrames(1);
  }
  // The mouse resting on a shown widget's middle: its hover look is part of the steady frame.
  void restOn(const vellum::core::Ref<kite::KtSprite>& widget) {
    ASSERT_TRUE(widget);
    ASSERT_TRUE(widget->visible);
    stage->setPointerPosition(widget->x + widget->get_width() / 2,
                              widget->y + widget->get_height() / 2);
  }
  // Counts the restarts of the looping music track from here on. A track allocates nothing
  // from its first restart on: each playback's completion event is made at its start, and
  // the listener a completion removes and adds again comes back in place.
  void countMusicRounds() {
    ASSERT_TRUE(SoundManager::bgm2);
    SoundManager::bgm2->_onLoop = [this](const SoundManager::Ref&) { ++rounds; };
  }
  // The game started on its whole loop, looped until the title's opening frame has run (the
  // one that loads the title's music and starts its intro). False when no title came.
  bool loopUntilTitle() {
    haveLocale();
    run({"-window", "800x600"});
    for (int i = 0; i < 600 && !vellum::core::cast<State_Title>(kite::KtG::get_state()); ++i)
      loopFrame();
    return vellum::core::cast<State_Title>(kite::KtG::get_state()) != nullptr;
  }
  // Loop frames until the title's intro has ended and its looping track plays: the track is
  // loaded and started then, which is no steady frame.
  void untilLooping() {
    for (int i = 0; i < 3600 && SoundManager::playingIntro; ++i) loopFrame();
    EXPECT_FALSE(SoundManager::playingIntro);
  }
  // Loop frames until the music has started over `more` times (or a minute has passed).
  void untilRounds(int more) {
    const int wanted = rounds + more;
    for (int i = 0; i < 3600 && rounds < wanted; ++i) loopFrame();
    EXPECT_GE(rounds, wanted) << "the music started over";
  }
  // The allocations of `frames` loop frames once `warm` have run on the screen and the banner
  // of an achievement the way here unlocked has gone (its slides are no steady frames). The
  // saves the way queued are written first: the writer's thread allocates in the same process.
  // With `overRestart` the frames run on until the music has started over within them.
  uint64_t steady(int warm = 90, int frames = 120, bool overRestart = false) {
    for (int i = 0; i < warm; ++i) loopFrame();
    for (int i = 0; i < 600 && AchievementPopup::ActivePopup; ++i) loopFrame();
    EXPECT_FALSE(AchievementPopup::ActivePopup);
    vellum::core::BackgroundWriter::flush();
    const int before = rounds;
    const uint64_t made = countingAllocator::countOver(frames, [this] { loopFrame(); });
    if (!overRestart) return made;
    const uint64_t more = countingAllocator::countOver(1, [&] { untilRounds(before + 1 - rounds); });
    return made + more;
  }
  int rounds = 0;
};

// The title and then the save menu over the game's whole loop. The title is counted from the
// frame after its opening one: its in-fade, its intro, the intro's end starting the looping
// track, the frame-rate counter starting a second in, and that track's first three restarts.
TEST_F(SteadyLoopAllocationTest, TheTitleFromItsSecondFrameAndTheSaveMenuAllocateNothing) {
  ASSERT_TRUE(loopUntilTitle());
  ASSERT_TRUE(SoundManager::playingIntro) << "the opening frame started the intro";
  countMusicRounds();
  vellum::core::BackgroundWriter::flush();
  const uint64_t made = countingAllocator::countOver(1, [&] {
    untilLooping();
    untilRounds(3);
  });
  EXPECT_EQ(made, 0u) << "the title";
  EXPECT_EQ(rounds, 3);
  auto title = vellum::core::cast<State_Title>(kite::KtG::get_state());
  ASSERT_TRUE(title);
  EXPECT_FALSE(title->subState) << "no fade or dialog is left over the title";
  EXPECT_TRUE(title->module->_rollingArray) << "the frame-rate counter runs";
  EXPECT_EQ(SoundManager::GAME->getCurrMusic(), "title");
  press(kite::KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  EXPECT_EQ(steady(90, 120, true), 0u) << "the save menu";
}

// The options over the title, on the game's own start-up: the root menu, then each page it
// opens, each settled under the mouse and counted.
TEST_F(SteadyLoopAllocationTest, TheOptionsAndEachOfTheirPagesAllocateNothingInASteadyFrame) {
  ASSERT_GE(startAtTitle(), 0);
  ASSERT_GE(stepUntilUncovered(), 0);
  countMusicRounds();
  untilLooping();
  Main::openStateOptions(enums::GameState::Title);
  step();
  step();
  auto options = vellum::core::cast<State_Options>(kite::KtG::get_state()->subState);
  ASSERT_TRUE(options);
  restOn(options->_ui->getAsset("btn_audio"));
  EXPECT_EQ(steady(), 0u) << "the root menu";
  const struct {
    const char* page;
    const char* kind;
  } pages[] = {{"audio", "Audio"},   {"video", "Video"},         {"controls", "Controls"},
               {"misc", "Misc"},     {"access", "Accessibility"}, {"achievements", "Achievements"}};
  for (const auto& [page, kind] : pages) {
    SCOPED_TRACE(page);
    press(options, page, std::string("class=Popup_Options_SubMenu_") + kind);
    step();
    step();
    auto opened = vellum::core::cast<Popup_Options_SubMenu>(options->subState);
    ASSERT_TRUE(opened);
    restOn(opened->_ui->getAsset("btn_close"));
    EXPECT_EQ(steady(), 0u);
    opened->getEvent("click_button", nullptr, vellum::core::Dynamic(),
                     vellum::core::Dynamic::array({"close"}));
    step();
    step();
    ASSERT_FALSE(options->subState);
  }
}

// The screens after the ford's battle won, on the game's own start-up: the reward screen paying
// the ford's gold, under the battle's victory music, then the town's talk scene with its first
// line shown and settled, under the scene's music. Each is counted over frames that take in
// the first start over of its track.
TEST_F(SteadyLoopAllocationTest, TheRewardScreenAndTheTalkSceneAllocateNothingInASteadyFrame) {
  ASSERT_GE(startAtTitle(), 0);
  ASSERT_GE(stepUntilUncovered(), 0);
  countMusicRounds();
  press(kite::KtG::get_state(), "saves");
  ASSERT_GE(stepUntilSettled<State_SaveMenu>(), 0);
  press(kite::KtG::get_state(), "play", 1);
  ASSERT_GE(chooseDefaultNewGame(), 0);
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  press(kite::KtG::get_state(), "battle");
  step();
  auto preview = vellum::core::cast<Popup_MapPreview>(kite::KtG::get_state()->subState);
  ASSERT_TRUE(preview);
  press(preview, "begin");
  preview = nullptr;
  ASSERT_GE(stepUntil<State_Battle>(), 0);
  for (int i = 0; i < 30; ++i) step();
  vellum::core::Reflect::callMethod(*kite::KtG::get_state(), "instaVictory");
  ASSERT_GE(stepUntilSettled<State_Party>(), 0);
  press(kite::KtG::get_state(), "continue");
  ASSERT_GE(stepUntilSettled<State_YouGot>(), 0);
  auto reward = vellum::core::cast<State_YouGot>(kite::KtG::get_state());
  EXPECT_EQ(reward->_ui->get_currMode(), "money");
  restOn(reward->_ui->getAsset("btn_continue"));
  reward = nullptr;
  EXPECT_EQ(steady(90, 120, true), 0u) << "the reward screen";
  press(kite::KtG::get_state(), "continue");
  ASSERT_GE(stepUntilSettled<State_Overworld>(), 0);
  kite::KtG::switchState(
      vellum::core::make<State_Town>(std::string("ford_market"), std::string(), std::string()));
  ASSERT_GE(stepUntilSettled<State_Town>(), 0);
  press(kite::KtG::get_state(), "talk");
  ASSERT_GE(stepUntilSettled<State_Cutscene>(), 0);
  auto scene = vellum::core::cast<State_Cutscene>(kite::KtG::get_state());
  for (int i = 0; i < 600 && scene->waitTarget != enums::WaitTarget::USER_CLICK; ++i) step();
  ASSERT_EQ(scene->waitTarget, enums::WaitTarget::USER_CLICK) << "a line waits for the click";
  const int32_t line = scene->commandNum;
  ASSERT_TRUE(scene->group_speech_bubble && scene->group_speech_bubble->visible);
  restOn(scene->btn_next);
  EXPECT_EQ(steady(90, 120, true), 0u) << "the talk scene";
  EXPECT_EQ(scene->commandNum, line) << "the line still waits";
}

// The game's sound manager over a headless mixer run by hand: the title music (an intro,
// then a track that loops) and effects, started again once their decoders are warm.
class SoundManagerStartTest : public kite::testing::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    lib->entries["assets/audio/music/title_intro.ogg"] = {"SOUND", ::soundtest::ogg(330, 0.1),
                                                          {}};
    lib->entries["assets/audio/music/title.ogg"] = {"SOUND", ::soundtest::ogg(440, 0.2), {}};
    // Longer than a string keeps in place, as many of the game's effect names are.
    for (const char* id : {"hit_1", "ice_shard_pierce_1"})
      lib->entries[std::string("assets/audio/sfx/") + id + ".ogg"] = {
          "SOUND", ::soundtest::ogg(660, 0.05), {}};
    SoundManager::GAME = vellum::core::make<SoundManager>();
  }
  void TearDown() override {
    SoundManager::GAME = nullptr;
    SoundManager::resetStatics();
    SoundFixture::TearDown();
  }
  // One mixed block, the completions it ends with, then the manager's step.
  void block() {
    mixer.advance(loom::media::Mixer::BLOCK);
    mixer.dispatchPending();
    SoundManager::GAME->update(static_cast<double>(loom::media::Mixer::BLOCK) / 44100);
  }
  // Mixes until the title track starts its next round; returns what was mixed.
  std::vector<float> round() {
    const int before = rounds;
    for (int i = 0; i < 400 && rounds == before; ++i) block();
    return mixer.takeCaptured();
  }
  int rounds = 0;
};

TEST_F(SoundManagerStartTest, TheTitleTracksRestartAllocatesNothingAndPlaysTheSameSamples) {
  UU::playTitleMusic();
  ASSERT_TRUE(SoundManager::playingIntro);
  SoundManager::bgm2->_onLoop = [this](const SoundManager::Ref&) { ++rounds; };
  for (int i = 0; i < 400 && SoundManager::playingIntro; ++i) block();
  ASSERT_FALSE(SoundManager::playingIntro);
  mixer.takeCaptured();
  const auto first = round();
  ASSERT_GT(first.size(), 1000u);
  round();
  mixer.setCapture(false);
  const uint64_t made = countingAllocator::countOver(1, [&] { round(); });
  mixer.setCapture(true);
  EXPECT_EQ(made, 0u) << "a round with its restart";
  EXPECT_EQ(rounds, 3);
  ASSERT_TRUE(SoundManager::bgm2->active);
  EXPECT_EQ(SoundManager::GAME->getCurrMusic(), "title");
  const auto fourth = round();
  ASSERT_EQ(fourth.size(), first.size());
  size_t differing = 0;
  for (size_t i = 0; i < first.size(); ++i) differing += fourth[i] != first[i];
  EXPECT_EQ(differing, 0u) << "the rewound track sounds as its freshly opened first round";
}

TEST_F(SoundManagerStartTest, AWarmEffectStartAllocatesNothing) {
  auto& mgr = SoundManager::GAME;
  for (const std::string id : {"hit_1", "ice_shard_pierce_1"}) {
    SCOPED_TRACE(id);
    for (int i = 0; i < 2; ++i) {
      mgr->playSFX(id);
      for (int b = 0; b < 40; ++b) block();
    }
    mixer.takeCaptured();
    EXPECT_EQ(countingAllocator::countOver(1, [&] { mgr->playSFX(id); }), 0u);
    ASSERT_EQ(SoundManager::list_sfx.size(), 2u - (id[0] == 'h'));
    EXPECT_TRUE(SoundManager::list_sfx.back()->active) << "the effect plays";
    for (int b = 0; b < 40; ++b) block();
    mixer.takeCaptured();
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
