#pragma once

// Ownership. The battle screen (or BattleSim) makes the model and owns it; the model holds its
// host (IBattleHost) and the battlefield by Ref too, a cycle that destroy() breaks, so whoever
// owns the model calls destroy() before dropping it. The model owns its groups (rosters,
// projectiles, splashes, overlay) and the wave lists; the battlefield's display list shows the
// sprites, and every roster of the model may name them. Creatures hold the model (as the
// ICreatureWorld they ask) weakly, a projectile by Ref until it is destroyed, a splash effect by
// a raw pointer (an ended splash drops it; the model's destroy destroys the rest). The defender
// factory borrows the defender and projectile groups as its pools between init and destroy; the
// enemy pool is the enemy factory's own group on the hub, cleaned when the model is destroyed.
//
// Pooled sprites. A sprite is handed out again once it is dead (alive false, as kill() leaves
// it) and its battle has let it go: the next spawn, placement, projectile of the same kind or
// splash takes the first such member of its pool and recycles it. A creature whose removal
// waits for the step's end (removeEnemy/removeDefender during a step are queued) and a splash
// ended during the step stay out of their pools until the step ends, so a sprite is never
// taken off the field as the creature it has since become. Nothing keeps a Ref to a killed
// sprite as that creature past the step that killed it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtVector.h"
#include "kite/tile/KtTilemap.h"
#include "kite/util/IKtDestroyable.h"
#include "kite/util/KtSignal2.h"
#include "kite/util/KtSignal3.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/battle/IBattleHost.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/ICreatureWorld.h"
#include "vexil/effects/ProjectileSprite.h"
#include "vexil/enums/DefenderSignal.h"

namespace kite {
class KtSprite;
}

namespace com::corvanta::vexil {

namespace qtree {
class AABB;
class FlatQuadTree;
class XY;
}  // namespace qtree

class Rules;

class BattleField;
class BattleMapData;
class Character;
class CreatureAttack;
class CreatureSprite;
class DefenderSprite;
class EggTimer;
class EnemyAttack;
class EnemySprite;
class EnemyWave;
class Effect;
class NumberEffect;
class Spell;
class LocalTimerModule;
class MapLoc;
class ProjectileSprite;
class PsiShield;
class SortaRandom;
class SplashEffect;
class TeleportSlot;
class WalkMapIndex;
class StructStringNumPoint;

// The simulation of one battle. The battle screen builds it over a loaded battlefield, which
// sets the battle up at once (protected heroes, allies, bosses, teleport slots, the waves of
// the difficulty), and hands it the scaled frame time; the model cuts that time into fixed
// steps. Creatures are kept in squares; sprites are placed in pixels from the field's origin.
class BattleModel : public vellum::core::Object,
                    public kite::util::IKtDestroyable,
                    public ICreatureWorld {
 public:
  using BattleSignal = kite::util::KtSignal2<std::string, vellum::core::Dynamic>;
  using Waves = std::vector<vellum::core::Ref<EnemyWave>>;

  // Reads "assets/maps/<pearlId>.xml" and sets the battle up. A map that is missing, has no
  // wave list for the difficulty, a wave at a start location the field lacks or a wave the
  // enemy data refuses raises an error naming the file and the element, before anything is
  // set up.
  void init(const std::string& pearlId, const std::string& difficulty,
            const vellum::core::Ref<IBattleHost>& host,
            const vellum::core::Ref<BattleField>& battlefield);

  vellum::core::Ref<BattleSignal> signalBattle;
  bool wavesActive = false;
  int32_t wavesTotal = 0;
  int32_t wavesCount = 0;
  bool infiniteWaves = false;
  int32_t infiniteLevelUp = 0;
  double firstWait = 0;
  bool forceNextWave = false;
  std::string music;
  bool gameOverOnFail = false;
  std::string gameOverScene;
  double _fixedTimeStep = 0;
  double _accumulator = 0;
  // The fixed steps update has run.
  int64_t stepCount = 0;
  vellum::core::Ref<EggTimer> _randomFlavorTimerEnemy;
  vellum::core::Ref<EggTimer> _randomFlavorTimerDefender;
  // The battle's own number source (walk offsets); replace it to steer a test.
  vellum::core::Ref<SortaRandom> _walkOffsets;
  vellum::core::Ref<LocalTimerModule> _timer;
  double _gold = 0;
  double _xp = 0;
  bool isBossBattle = false;
  bool isExaltedBattle = false;
  vellum::core::Ref<EnemySprite> exaltedFoe;
  bool isPerfect = true;
  vellum::core::Ref<WalkMapIndex> _walkMapIndex;
  bool _canSendNext = false;
  int32_t kills = 0;
  // The map document; an empty element when the map has none.
  vellum::xml::XmlElement _xml;
  // Whoever runs the battle: the battle screen in play, BattleSim's host in a replay.
  vellum::core::Ref<IBattleHost> _ptr_state;
  std::string _pearlId;
  std::shared_ptr<std::map<std::string, bool>> altTargetsAlive;
  std::shared_ptr<std::map<std::string, bool>> altTargetsPerfect;
  std::shared_ptr<Waves> _original_waves;
  std::shared_ptr<Waves> _active_waves;
  std::shared_ptr<Waves> _inactive_waves;
  vellum::core::Ref<PsiShield> _psiShield;
  vellum::core::Ref<Group<DefenderSprite>> _mcguffins;
  vellum::core::Ref<Group<DefenderSprite>> _allies;
  vellum::core::Ref<Group<DefenderSprite>> _minions;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<kite::math::KtPoint>>>
      lastKnownMcGuffinPositions;
  vellum::core::Ref<Group<DefenderSprite>> _defenders;
  vellum::core::Ref<Group<EnemySprite>> _enemies;
  std::shared_ptr<std::vector<vellum::core::Ref<CreatureSprite>>> _creatures;
  vellum::core::Ref<Group<kite::KtBasic>> _defenderZones;
  vellum::core::Ref<Group<kite::KtBasic>> _splashEffects;
  vellum::core::Ref<Group<ProjectileSprite>> _projectiles;
  vellum::core::Ref<Group<kite::KtBasic>> _overlay;
  vellum::core::Ref<BattleField> _battlefield;
  vellum::core::Ref<qtree::AABB> _aabb;
  vellum::core::Ref<qtree::FlatQuadTree> _qtree;
  // The collision passes' query list, lent out while a pass walks it (a nested pass gets its
  // own), so a step does not allocate one list per query.
  using QueryList = std::shared_ptr<std::vector<qtree::XY>>;
  QueryList _queryScratch;
  // getWalkMap's buffers: the target hero's name and square.
  std::string _walkName;
  vellum::core::Ref<kite::math::KtPoint> _walkTarget;
  QueryList borrowQueryList();
  void returnQueryList(QueryList list);
  vellum::core::Ref<kite::KtSprite> _qtreeSprite;
  double _qtreeScale = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<TeleportSlot>>> _teleportSlots;
  // Asked for the save on the first wave; none saves through the game host (tests count).
  vellum::core::Callable<void()> _saveRequest;

  bool hasBattlefield() const override { return _battlefield != nullptr; }

  // --- geometry ---
  double getBattleFieldX() override;
  double getBattleFieldY() override;
  // The field's y while the wave bar stands at the top, else 0.
  double getTopVisibleY() override;
  double getSquareWidth() override;
  double getSquareHeight() override;
  int32_t getSquaresWide() override;
  int32_t getSquaresTall() override;
  double getMaxSquareDimension() override;

  // --- rosters ---
  // The main protected hero: the first slot of _mcguffins, none while it is empty.
  vellum::core::Ref<DefenderSprite> get__mcguffin() override;
  const vellum::core::Ref<Group<DefenderSprite>>& getMcguffins() override { return _mcguffins; }
  // The first defender of the class (and handle, unless empty) that is present (alive, not
  // dying, its hero on the field), or with onFieldOnly false the first that is not present.
  virtual vellum::core::Ref<DefenderSprite> findDefender(const std::string& classId,
                                                         const std::string& handle = "",
                                                         bool onFieldOnly = true);
  // The first enemy of that entity name, whatever its state.
  virtual vellum::core::Ref<EnemySprite> findEnemyByName(const std::string& name);
  // A copy of the member list (empty slots included).
  std::vector<vellum::core::Ref<DefenderSprite>> getAllDefenders() override;
  // The member list itself; not to be changed.
  virtual const std::vector<vellum::core::Ref<DefenderSprite>>& getAllDefenders_unsafe();
  virtual std::vector<vellum::core::Ref<EnemySprite>> getAllEnemies();
  // The effect of the name at the battle's creature scale times `scale`; none without the
  // hub's effect factory.
  vellum::core::Ref<Effect> getEffect(const std::string& name, double scale = 1) override;
  virtual void linkQTreeSprite(const vellum::core::Ref<kite::KtSprite>& sprite, double scale = 1);
  virtual void addDefender(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void addEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  // Without splice the group keeps an empty slot and _creatures keeps the defender.
  virtual void unaddDefender(const vellum::core::Ref<DefenderSprite>& defender, bool splice = true);
  virtual void unaddEnemy(const vellum::core::Ref<EnemySprite>& enemy, bool splice = true);

  // --- placement and the saved formation ---
  // Puts the defender (built by the hub's defender factory from the hero when none is given)
  // on the square: rosters, pixel and square position, the field, its summoning or idle pose,
  // the tutorial signal, the rules' flavours for all, and the saved formation while it may be
  // saved. Neither hero nor defender raises "You must supply either a Character or
  // DefenderSprite object!" and changes nothing.
  virtual vellum::core::Ref<DefenderSprite> placeDefender(
      const vellum::core::Ref<Character>& character, vellum::core::Ref<DefenderSprite> sprite,
      int32_t x, int32_t y, bool summon = true, const std::string& role = "");
  // True before the first wave is sent, outside boss battles.
  virtual bool canSaveLayout();

  // --- step loop ---
  void destroy() override;
  virtual void destroySignals();
  // Starts the wave clock and binds the saved formation to this site and difficulty.
  virtual void startWaves();
  virtual void markStart();
  // Runs every whole step the accumulated time holds. A negative, NaN or infinite time adds
  // nothing.
  virtual void update(double elapsed);
  // Brings the creatures' picture up to the last step (HP bars, effect layers): once a frame,
  // before the field draws. Steps only note where those go.
  virtual void present();
  void registerShadow(const vellum::core::Ref<kite::KtSprite>& sprite, bool add) override;
  // Draws the quad tree into the linked inspection sprite, when there is one.
  virtual void draw();
  // Forwarded to the screen unless the battle is paused (and not forced).
  void refreshTechniqueBars(const std::vector<double>& bars, int32_t index,
                            bool force = false) override;
  void setTechniqueBars(const std::vector<std::string>& bars,
                        const vellum::core::Ref<Character>& hero, int32_t index) override;
  // Marks the battle as one with an exalted foe, whatever the flag says.
  void setExaltedBattle(bool flag, const vellum::core::Ref<EnemySprite>& foe) override;
  // One step; a step of 0 or less (or NaN) does nothing.
  virtual void doUpdate(double dt);
  // The parts of a step, in their order; the wave clock, creature updates and collisions
  // fill them.
  virtual void updateWaves(double dt);
  virtual void updateEnemies(double dt);
  virtual void updateDefenders(double dt);
  virtual void updateProjectiles(const vellum::core::Ref<Group<ProjectileSprite>>& group, double dt);
  virtual void updateSplash(double dt);
  virtual void updateCollisions(double dt);
  virtual void coolDownDefenders(double dt);
  // Refreshes the healers' targets; the screen calls it after placing or selling a defender.
  virtual void updateHealers();
  // The two once-a-second timers of random flavours, active for the sides the rules name.
  virtual void addRuleTimers(const vellum::core::Ref<Rules>& rules);
  virtual void assignRandomFlavor(const std::string& side);

  // --- target queries (squares; distances compared squared; members in group order) ---
  // Standing defenders closer than the range (a negative or NaN range: all), each with its
  // squared distance in scratchF; past `max` the furthest taken one gives way.
  virtual std::vector<vellum::core::Ref<DefenderSprite>> getAllDefendersInRange(
      const kite::math::KtPoint& point, double range, int32_t max = -1,
      bool excludeMcguffins = false, bool excludeAllies = false);
  // The same into `into` (emptied first), whose storage a caller keeps.
  void defendersInRange(std::vector<vellum::core::Ref<DefenderSprite>>& into,
                        const kite::math::KtPoint& point, double range, int32_t max,
                        bool excludeMcguffins, bool excludeAllies);
  // The same over the enemies; a NaN range takes none, a negative one all.
  std::vector<vellum::core::Ref<EnemySprite>> getAllEnemiesInRange(const kite::math::KtPoint& point,
                                                                   double range,
                                                                   bool includePhased = false,
                                                                   int32_t max = -1) override;
  // The entry with the largest scratchF (the first of equals, never one at 0) becomes the
  // candidate.
  virtual std::vector<vellum::core::Ref<DefenderSprite>>& replaceFurthestDefender(
      std::vector<vellum::core::Ref<DefenderSprite>>& list,
      const vellum::core::Ref<DefenderSprite>& candidate);
  virtual std::vector<vellum::core::Ref<EnemySprite>>& replaceFurthestEnemy(
      std::vector<vellum::core::Ref<EnemySprite>>& list,
      const vellum::core::Ref<EnemySprite>& candidate);
  // A standing creature of the type ("enemy" or "defender") drawn at random from _creatures by
  // the engine's shared generator, at most 10000 draws; none when there is none.
  virtual vellum::core::Ref<CreatureSprite> getRandomCreature(
      const std::string& type, bool excludeStationary = true, bool excludeMcguffins = true,
      bool excludePhased = true, const Texts* excludedTypes = nullptr);
  // Whether the spell of the attack's skill, prepared for the defender, finds anything.
  bool checkDefenderSpell(const vellum::core::Ref<CreatureAttack>& attack,
                          const vellum::core::Ref<DefenderSprite>& defender) override;
  virtual bool checkSpellHasTargets(const vellum::core::Ref<Spell>& spell);
  // The nearest standing defender in the attack's reach; a taunting one in reach wins.
  vellum::core::Ref<DefenderSprite> checkDefenderTargets(
      const vellum::core::Ref<EnemyAttack>& attack, double x, double y) override;
  // The nearest standing active defender in range; with a chance below 1 a nearer one after
  // the first is taken only by a draw of the general fraction; direction 1 (-1) avoids
  // defenders right (left) of x once one is found.
  virtual vellum::core::Ref<DefenderSprite> findClosestDefender(
      double x, double y, double range, bool excludeMcguffins = false, double chance = 1,
      int32_t direction = 0, const vellum::core::Ref<DefenderSprite>& leaveOut = nullptr);
  // The nearest standing enemy in reach that is not phased out (mode "wounded": wounded only).
  vellum::core::Ref<EnemySprite> checkEnemyTargets(const vellum::core::Ref<EnemyAttack>& attack,
                                                   double x, double y,
                                                   const std::string& mode = "") override;

  // --- counts of standing members (an empty text matches all) ---
  virtual int32_t countDefenders(const std::string& classId = "", bool excludeMcguffins = false,
                                 bool excludeAllies = false);
  virtual int32_t countDefenderBoost(const std::string& classId, const std::string& handle = "");
  virtual int32_t countWoundedDefenders(bool excludeMcguffins = true, bool excludeAllies = false);
  virtual int32_t countEnemies(const std::string& name = "", bool excludeStationary = true);
  virtual int32_t countWoundedEnemies(bool excludeStationary = true);

  // --- wave clock and spawning ---
  virtual void sendWave(const vellum::core::Ref<EnemyWave>& wave);
  virtual void spawnEnemy(const vellum::core::Ref<EnemyWave>& wave);
  // A new enemy of the type and level at the start location, for the wave (or none).
  virtual vellum::core::Ref<EnemySprite> spawnEnemyManually(
      const std::string& type, int32_t level, const std::string& startLoc,
      const std::string& altTarget = "", const vellum::core::Ref<EnemyWave>& wave = nullptr);
  // The first sent wave that has spawned all its enemies, taken out of every wave list; none
  // when there is none.
  virtual vellum::core::Ref<EnemyWave> getUsedUpWave();

  // --- protected heroes ---
  // The protected hero of that class and handle; the main one for an empty handle.
  virtual vellum::core::Ref<DefenderSprite> getMcguffin(const std::string& classId,
                                                        const std::string& handle);
  // Protected heroes placed in this battle, dead ones included.
  int32_t countMcguffins() override;
  bool isMcguffinAlive(const std::string& classId, const std::string& handle) override;

  // --- set-up ---
  virtual void init();
  // Marks absent every party hero whose class the map leaves out; every other is present.
  virtual void initInfo(const vellum::core::Ref<BattleMapData>& info);
  virtual void initGroups();
  virtual void initStartLocs();
  // The party's hero the map asks to protect (level and skills set from the map), else the
  // party's own protected hero.
  virtual vellum::core::Ref<Character> getTheMcguffin(const vellum::core::Ref<BattleMapData>& info);
  // The party's hero of the location placed on it (level -1 keeps the hero's); none when the
  // party lacks it.
  virtual vellum::core::Ref<DefenderSprite> placeDefFromMapLoc(const vellum::core::Ref<MapLoc>& loc,
                                                               int32_t level = -1);
  virtual void addDefToGroup(const vellum::core::Ref<DefenderSprite>& defender);
  int32_t getMaxTeleports() override;
  // False for an index outside the slots.
  bool teleportIndexIsFree(int32_t index) override;
  // None for an index outside the slots.
  vellum::core::Ref<kite::math::KtPoint> getTeleportLoc(int32_t index) override;
  void setTeleportLocation(int32_t x, int32_t y, bool occupied) override;
  virtual void refreshTeleportLocations();
  virtual void initData();
  virtual void initWaves();

  // --- victory ---
  // No enemy left to fight: none waiting, spawning or alive; while some are dying it checks
  // again 0.5 s later ("check_dead").
  virtual bool checkAllEnemiesDead();
  // With the main protected hero standing and every "kill_all" condition met, announces the
  // victory unless a tutorial takes it.
  virtual void checkVictory();
  virtual void gameVictory();

  // --- alternative targets ---
  virtual std::string altTargetHandle(const vellum::core::Ref<DefenderSprite>& defender);
  // False for a name no wave used.
  virtual bool getAltTargetAlive(const vellum::core::Ref<DefenderSprite>& defender);
  virtual bool getAltTargetPerfect(const vellum::core::Ref<DefenderSprite>& defender);
  // Only a name a wave used changes.
  virtual void setAltTargetAlive(const vellum::core::Ref<DefenderSprite>& defender, bool value);
  virtual void setAltTargetPerfect(const vellum::core::Ref<DefenderSprite>& defender, bool value);
  // The names the waves use, in the map's order.
  virtual std::vector<std::string> getAltTargets();
  struct AltTargetStatus {
    std::string id;
    std::string name;
    // 1 for alive plus 1 for perfect.
    int32_t status = 0;
  };
  // A name without "-", or one naming no hero of the party, has an empty name and status 0.
  virtual std::vector<AltTargetStatus> getAltTargetStatus();
  // Living targets (first flag, which wins), else perfect ones, else all.
  virtual int32_t countAltTargets(bool aliveOnly = false, bool perfectOnly = false);

  // --- kills and rewards ---
  virtual void makeEnemyRewards(const vellum::core::Ref<EnemySprite>& enemy);
  // Credits the stat rewards of an enemy that pays none of its own.
  virtual void killEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void startKillEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void endKillEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void startKillExalted(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void endKillExalted(const vellum::core::Ref<EnemySprite>& enemy);
  // Kills every other standing enemy at once, ends the waves and checks for victory.
  virtual void nukeEnemies(const vellum::core::Ref<EnemySprite>& nuker);

  // --- removal ---
  // Takes the creature off the field and out of the rosters; nothing when the field does not
  // hold it. Asked during a step, it happens at the step's end, in the order asked, so the
  // step's walks keep their members and indices.
  virtual void removeEnemy(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void removeDefender(const vellum::core::Ref<DefenderSprite>& defender);

  // --- signals ---
  virtual void onEnemySignal(int32_t event, vellum::core::Ref<EnemySprite> enemy);
  virtual void onDefenderSignal(enums::DefenderSignal event, vellum::core::Ref<DefenderSprite> defender);
  // The floating number of a hit or heal (when the option shows them), then the screen's
  // health refresh.
  virtual void onDamageSignal(int32_t kind, double amount, vellum::core::Ref<CreatureSprite> creature);
  // While the model's own listener is the signal's only one, its body (showDamage) is called
  // without the dispatch; with more (the transcript, a test), or a signal a caller put in its
  // place, the signal is dispatched as it is.
  void emitDamage(int32_t kind, double amount, CreatureSprite* creature) override;
  virtual void onKillNumberEffect(const vellum::core::Ref<NumberEffect>& effect);
  // The battle screen's tutorial trigger; false without a screen.
  virtual bool tutTrigger(const std::string& name, const Texts& params = {}, bool queue = true,
                          double delay = 0.1);

  // --- enemy placement and sprite positions (offsets in half squares) ---
  virtual void placeEnemy(const vellum::core::Ref<EnemySprite>& enemy, int32_t x, int32_t y,
                          bool spawn = true, double offX = 0, double offY = 0,
                          bool spawnOption = true);
  virtual int32_t getSpritePositionX(double x, double offset = 0);
  virtual int32_t getSpritePositionY(double y, double offset = 0);
  // Centres the sprite in the square at the location; a null sprite is ignored.
  void positionSprite(kite::KtSprite* sprite, double x, double y, double offX = 0,
                      double offY = 0) override;
  // --- collisions (quad-tree candidates in the tree's order, then the exact zone test) ---
  virtual void updateDefenderCollisions();
  virtual void updateEnemyCollisions();
  virtual void updateProjectileCollisions();
  virtual void updateSplashCollisions();
  // A melee blow on a target that stands, is not dying and is not phased out.
  virtual void meleeCollision(const vellum::core::Ref<CreatureSprite>& target,
                              const vellum::core::Ref<CreatureAttack>& attack,
                              const vellum::core::Ref<CreatureSprite>& attacker);
  // A defenders' projectile reaches an enemy (none: a non-piercing projectile ends).
  virtual void projectileCollision(const vellum::core::Ref<ProjectileSprite>& projectile,
                                   const vellum::core::Ref<EnemySprite>& enemy);
  // An enemies' projectile reaches a defender (none: the projectile ends).
  virtual void enemyProjectileCollision(const vellum::core::Ref<ProjectileSprite>& projectile,
                                        const vellum::core::Ref<DefenderSprite>& defender);
  // The projectile hits the target at once: side "defender" hits enemies, "enemy" defenders.
  void forceProjCollision(const vellum::core::Ref<ProjectileSprite>& projectile,
                          const vellum::core::Ref<CreatureSprite>& target,
                          const std::string& side) override;

  // --- projectile launches (squares) ---
  // One projectile of the attack from the defender factory, aimed at the target creature, the
  // point or along the vector (the word "up" or the vector (0, -1) starts it a square higher);
  // a new one joins the field and the projectile group.
  void fireProjectile(const vellum::core::Ref<CreatureSprite>& owner,
                      const vellum::core::Ref<CreatureSprite>& target,
                      const vellum::core::Ref<CreatureAttack>& attack,
                      const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
                      const std::string& word = "",
                      const vellum::core::Ref<kite::math::KtPoint>& point = nullptr) override;
  // A fan of the attack's num_attacks projectiles, symmetric about the owner-to-target line:
  // pi/16 wide plus pi/64 for each after the first. Nothing without a target.
  void fireSpreadProjectile(const vellum::core::Ref<CreatureSprite>& owner,
                            const vellum::core::Ref<CreatureSprite>& target,
                            const vellum::core::Ref<CreatureAttack>& attack,
                            const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
                            const std::string& word = "",
                            const vellum::core::Ref<kite::math::KtPoint>& point = nullptr) override;
  // Gives the projectile the nearest standing enemy strictly ahead of it on both axes (a
  // motion of 0 counts as positive; the first of equals); false when there is none.
  bool retargetProjectile(const vellum::core::Ref<ProjectileSprite>& projectile) override;
  // A projectile the factory built anew joins the field and the projectile group; a revived
  // one is in them already.
  virtual void launchProjectile(const vellum::core::Ref<ProjectileSprite>& projectile);

  // --- melee and spell routes (the victim or the screen resolves them) ---
  // The vector and the word are accepted for the shape of the projectile routes, not used.
  void fireMelee(const vellum::core::Ref<CreatureSprite>& attacker,
                 const vellum::core::Ref<CreatureSprite>& target,
                 const vellum::core::Ref<CreatureAttack>& attack,
                 const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
                 const std::string& word = "") override;
  void fireEnemyMelee(const vellum::core::Ref<EnemySprite>& enemy,
                      const vellum::core::Ref<DefenderSprite>& defender,
                      const vellum::core::Ref<CreatureAttack>& attack) override;
  void fireEnemySpell(const vellum::core::Ref<EnemySprite>& enemy,
                      const vellum::core::Ref<EnemyAttack>& attack) override;
  // Whether the screen cast it; false without a screen.
  bool fireCreatureSpell(const vellum::core::Ref<Spell>& spell,
                         const vellum::core::Ref<CreatureSprite>& caster,
                         const vellum::core::Ref<CreatureAttack>& attack) override;
  // The owner's thorns hit the target in melee, undodgeable, while it lives and is not dying.
  void fireThorns(const vellum::core::Ref<CreatureSprite>& owner,
                  const vellum::core::Ref<CreatureAttack>& attack,
                  const vellum::core::Ref<CreatureSprite>& target) override;

  // --- splash attacks (squares) ---
  // A defender's (or a point's, or an enemy zone's) splash: a pooled SplashEffect over the
  // area with the targets found in it (the caller's list is copied), a projectile carrying the
  // hit, and its particles and highlight on the field.
  void fireSplash(const vellum::core::Ref<DefenderSprite>& defender,
                  const vellum::core::Ref<CreatureAttack>& attack,
                  const std::shared_ptr<SplashTargets>& targets, double delay = 0,
                  const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
                  bool harmless = false, const vellum::core::Ref<EnemySprite>& enemy = nullptr,
                  const std::string& loopSound = "",
                  const vellum::core::Ref<CreatureSprite>& alreadyHit = nullptr) override;
  // Without targets, every enemy within the splash radius of the point.
  void fireProjectileSplash(const vellum::core::Ref<DefenderSprite>& defender,
                            const vellum::core::Ref<CreatureAttack>& attack,
                            const std::shared_ptr<SplashTargets>& targets, double delay,
                            const vellum::core::Ref<kite::math::KtPoint>& point,
                            const vellum::core::Ref<CreatureSprite>& alreadyHit = nullptr) override;
  // An area attack carries no ranged flavour: they are removed from the attack itself.
  virtual void fixSplashFlavors(const vellum::core::Ref<CreatureAttack>& attack);
  void endSplashEffect(const vellum::core::Ref<SplashEffect>& splash) override;
  // A harmless splash around the healer, and the damage to every enemy in its reach's box
  // (edges included).
  void damageEnemiesHealAttack(const vellum::core::Ref<CreatureAttack>& attack,
                               const vellum::core::Ref<DefenderSprite>& defender) override;
  // --- walk maps, enemy paths and carrier spawns ---
  std::string getTileIdAtSquare(int32_t x, int32_t y) override;
  std::optional<std::string> getTerrainTypeAtSquare(int32_t x, int32_t y) override;
  // The walk map towards the target hero ("classId-handle", empty for the main one; with
  // `fallBack` the main one stands in for a named hero that is gone): towards its remembered
  // square, else (1, 1). None when the start location cannot reach that square.
  vellum::core::Ref<kite::tile::KtTilemap> getWalkMap(const std::vector<std::string>& walkTypes,
                                                      const std::string& startLoc,
                                                      const std::string& target,
                                                      bool fallBack) override;
  // `point` (a new one when none) set to the neighbour of (x, y) nearest the target, up before
  // left before right before down on a tie; (x, y) itself at the target, on a cut-off square
  // or without a walk map.
  vellum::core::Ref<kite::math::KtPoint> getNextPathTile(
      int32_t x, int32_t y, const std::vector<std::string>& walkTypes, const std::string& startLoc,
      const std::string& target, vellum::core::Ref<kite::math::KtPoint> point,
      bool fallBack) override;
  // An enemy at the end of its path strikes its protected hero (through the psi shield while
  // it holds) and dies; one whose named hero is gone walks on towards the main one instead.
  virtual void hitMcguffin(const vellum::core::Ref<EnemySprite>& enemy);
  // The final hit, truncated, on a protected hero; any hit on the main one loses the perfect run.
  virtual void damageMcguffin(const vellum::core::Ref<CreatureSprite>& target, double damage);
  // Releases a dead carrier's passengers where it stood, walking on along its way; only the
  // "enemy" side makes creatures.
  void apcSpawn(const vellum::core::Ref<CreatureSprite>& carrier, const std::string& side,
                std::string spawnText,
                const std::vector<vellum::core::Ref<StructStringNumPoint>>& entries,
                const std::string& effect, bool flag = false) override;

  // --- enemy attacks ---
  // An enemy's area attack, resolved at once around its apparent location: a help attack with
  // a heal flavour heals the wounded enemies in reach (the caster takes the flavours marked
  // "self" and unmarked ones, the others those marked "other" and unmarked ones); any other
  // strikes the defenders in reach in melee, never the protected heroes.
  void fireEnemySplash(const vellum::core::Ref<EnemySprite>& enemy,
                       const vellum::core::Ref<EnemyAttack>& attack) override;
  // An enemy's projectile at the target, or at the defender the search finds (never a
  // protected hero); nothing without one.
  void fireEnemyProjectile(const vellum::core::Ref<EnemySprite>& enemy,
                           const vellum::core::Ref<EnemyAttack>& attack,
                           vellum::core::Ref<DefenderSprite> target,
                           vellum::core::Ref<kite::math::KtVector> vector,
                           const std::string& word = "", int32_t direction = 0) override;

 protected:
  // Splashes that ended while the splash step walked the group; taken out after it.
  bool _splashStepping = false;
  std::vector<vellum::core::Ref<SplashEffect>> _splashEnded;
  virtual void flushEndedSplashes();
  bool _destroyed = false;
  bool _inStep = false;
  // What a destroy() during a step let go of (the groups, their members, the tree, the
  // creature list), kept until the step ends: the step's passes reach members unheld.
  std::vector<std::shared_ptr<const void>> _heldThroughStep;
  void holdThroughStep();
  // The handler of onDamageSignal on the signal init made; held, so no other signal's can be it.
  vellum::core::Ref<DamageSignal::Handler> _ownDamageHandler;
  // onDamageSignal's body, for a creature reached without a count.
  void showDamage(int32_t kind, double amount, CreatureSprite* creature);
  // A removal asked during the step: the enemy or the defender, and the life the creature was
  // in when it was asked (a creature that has begun another since is not taken off).
  struct PendingRemoval {
    vellum::core::Ref<EnemySprite> enemy;
    vellum::core::Ref<DefenderSprite> defender;
    int32_t life = 0;
  };
  std::vector<PendingRemoval> _pendingRemovals;
  // The defenders an enemy's splash strikes, kept between splashes (a nested splash makes its
  // own list).
  std::vector<vellum::core::Ref<DefenderSprite>> _splashTargets;
  // Where the splash strikes: only its range queries read it, each done before a blow lands.
  vellum::core::Ref<kite::math::KtPoint> _splashCentre = vellum::core::make<kite::math::KtPoint>(0.0, 0.0);
  virtual void queueRemoval(const vellum::core::Ref<EnemySprite>& enemy,
                            const vellum::core::Ref<DefenderSprite>& defender);
  virtual void removeEnemyNow(const vellum::core::Ref<EnemySprite>& enemy);
  virtual void removeDefenderNow(const vellum::core::Ref<DefenderSprite>& defender);
  virtual void flushRemovals();
  // Lets the queued creatures go back to their pools without removing them.
  void releasePending();
  // Whether the splash ended during this step (it stays out of the pool until the step ends).
  bool splashEnded(const kite::KtBasic& splash) const;
  // Breaks the creature's zone's hold on it once the battle has let it go.
  virtual void releaseZoneOwner(CreatureSprite& creature);
  // The chosen `waves` element of the difficulty; empty when none matches.
  virtual vellum::xml::XmlElement chooseWaves();
  // The waves of the chosen list, in document order (the map's own, before infinite mode).
  virtual Waves readWaves(const vellum::xml::XmlElement& list);
 public:
  // A wave element's own checks, given the start locations of the map: each start location it
  // names is one of them, and its rate is one a wave takes (EnemyWave::checkRate, as `type`).
  static void checkWave(const vellum::xml::XmlElement& wave, const std::vector<std::string>& starts,
                        const std::string& type);
 protected:
  // The construction-time checks of the map document.
  virtual void checkMap();
  // The map's file as an error names it: the mod's, where the mod's is read.
  std::string mapFile() const;
};

}  // namespace com::corvanta::vexil
