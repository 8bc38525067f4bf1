#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexil/creatures/CreatureSprite.h"
#include "vexil/enums/EnemyState.h"

namespace com::corvanta::vexil {
class DefenderSprite;
class EggTimer;
class EnemyAttack;
class EnemyParams;
class EnemyStats;
class EnemyWave;
class StructIntIntPair;
class StructStringNumPoint;
class StructStringStringString;
class SwimControl;
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {

// An enemy on the battle field: set up from its kind's data (stats by level and difficulty,
// types, attacks, rewards, the cargo released at death), faded in by its spawn, walking square
// by square towards a protected hero along the battle model's walk maps, swimming through
// water, and paying out and reporting its death. Pooled: the enemy factory recycles it.
class EnemySprite : public CreatureSprite {
  VELLUM_CLASS(EnemySprite)
 public:
  using EnemyState = enums::EnemyState;
  // A square of the walk so far, by value: entering a square makes no record on the heap.
  struct Node {
    double x = 0;
    double y = 0;
  };
  using Nodes = std::vector<Node>;

  static int32_t ID_COUNT;

  // A bare enemy (tests and the least factories).
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<ICreatureWorld>& model = nullptr);
  // An enemy of the kind, set up at once.
  void init(const vellum::core::Ref<EnemyParams>& params,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
            const vellum::core::Ref<ICreatureWorld>& model);

  std::optional<std::string> armorStr;
  bool noReward = false;
  vellum::core::Ref<EnemyWave> ptr_wave;
  vellum::core::Ref<EnemyStats> stats;
  std::optional<std::string> flavorName;
  std::optional<std::string> flavorText;
  int32_t wave_index = 0;
  double psiReward = 0;
  double goldReward = 0;
  double xpReward = 0;
  // The sign of the current walk direction per axis: -1, 0 or 1.
  int32_t walkDirX = 0;
  int32_t walkDirY = 0;
  int32_t mcguffinExaltLevel = 0;
  int32_t exaltShape = 0;
  double knockVelCumul = 0;
  vellum::core::Ref<EggTimer> approachEggTimer;
  bool deadOnArrival = false;
  std::shared_ptr<std::vector<vellum::core::Ref<StructIntIntPair>>> multiHealth;
  int32_t currHealthBar = 0;
  int32_t maxHealthBarUnlocked = 0;
  vellum::core::Ref<SwimControl> swim;
  bool shatterHalt = false;
  bool animHalt = false;
  bool knockedBack = false;
  double knockTarget = 0;
  double knockVel = 0;
  double knockProgress = 0;
  double knockGrav = 0;
  std::shared_ptr<Nodes> previousNodes;
  vellum::core::Ref<kite::math::KtPoint> nextLoc;
  double walkProgress = 0;
  std::string startLocId;
  int32_t phaseTileMax = 1;
  int32_t phaseTileCount = 0;
  int32_t phaseChange = 0;
  double phaseTransAmount = 0;
  bool prevFlipStatus = false;
  int32_t currAttackSide = 0;
  // The target name (class id "-" handle); empty for the main protected hero.
  std::string currTarget;
  std::shared_ptr<std::vector<std::string>> altTargets;
  std::string deathEffect;
  std::string spawnType;
  int32_t spawnCount = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<StructStringNumPoint>>> spawnLocs;
  std::optional<EnemyState> state_old;
  EnemyState state_move = EnemyState::WALK;
  bool show_spell = false;
  double telegraph_time = 0;
  double TELEGRAPH_MIN = 2.0;
  double TELEGRAPH_MAX = 3.0;
  std::shared_ptr<std::vector<vellum::core::Ref<StructStringStringString>>> teleportConditions;
  double teleport_time = 0;
  std::string next_teleport_goal;
  int32_t curr_teleport_index = 0;
  double MAX_TELEPORT_TIME = std::numeric_limits<double>::infinity();
  std::string altTarget;
  bool doShowAltTarget = false;
  double showAltTargetTime = 0;

  // ---- overrides
  void destroy() override;
  // Hidden, its targeters freed, then END_KILL.
  void kill() override;
  void assignID() override;
  double get_maxHealth() override;
  // Without keepSpawns the cargo is dropped first: an instant kill releases nothing.
  void instaKill(bool first = true, bool playSound = true, bool showNumbers = true,
                 bool keepSpawns = false) override;
  void makeShadow() override;
  void updateEffects(double elapsed) override;
  void updateFromModel(double elapsed) override;
  void fixSpeed() override;
  // Rewards, START_KILL, the death display or the cargo, the death splashes.
  void showDeath(const std::optional<std::string>& anim = std::nullopt) override;
  void justBeforeEndFade() override;
  double get_currSpeed() override;
  void setWalkOffset(double x, double y) override {
    walkOffsetX = x;
    walkOffsetY = y;
  }

  // ---- setup and identity
  virtual void setupEnemy(const vellum::core::Ref<EnemyParams>& params,
                          const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  // Revives a pooled enemy as the kind.
  virtual void recycle(const vellum::core::Ref<EnemyParams>& params,
                       const vellum::core::Ref<kite::editors::EntityGraphics>& graphics);
  // Raises `base` in place to the level (the increases in `up`) and returns it.
  virtual vellum::core::Ref<EnemyStats> applyLevelUp(int32_t level,
                                                     const vellum::core::Ref<EnemyStats>& base,
                                                     const vellum::core::Ref<CreatureStats>& up);
  // Type names to flags and permanent statuses; run by endSpawn.
  virtual void setupTypes();
  virtual std::string getDifficulty();
  virtual bool get_hasSpawns();
  // The list itself, not a copy.
  virtual const std::shared_ptr<Attacks>& getAttacksUnsafe() { return list_attacks; }
  // Some attack deals damage or is a spell.
  virtual bool get_hasAttacks();
  // A defender inside its reach; enemies start their attacks themselves, so nothing happens.
  virtual void onOverlap(const vellum::core::Ref<DefenderSprite>& defender) { (void)defender; }
  // "_armor" while the stats hold armour or the break is showing, else "_naked".
  virtual std::string get_armorStr();

  // ---- spawning
  // fadeIn: from alpha 0, additive; instant: ends at once. The fade is a 1 s tween.
  virtual void startSpawn(bool fadeIn = true, bool instant = false);
  virtual void endSpawn();
  // Marks the first enemy of its wave or of its start location (`multi`: more than one
  // protected hero); the bubble they show comes with the enemies' attacks.
  virtual void firstInWave(bool multi) {
    if (multi) showAltTarget();
  }
  virtual void firstInSpawnLoc(bool multi) {
    if (multi) showAltTarget();
  }

  // ---- death
  virtual void checkDeathSplash();
  virtual void onDeathSpawn(bool killAfter = true);
  virtual void untargetAll();
  // The swim control lets go of the enemy.
  virtual void clearData();

  // ---- walking and swimming
  virtual void doWalkAnim();
  virtual void doIdleAnim();
  // START_SWIM to the battle model.
  virtual void onStartSwim();
  virtual void defaultIdleString();
  // The next square from the battle model; REACH_END when there is none to go to.
  virtual void getNextWalk(bool refresh = false);
  virtual bool getFlipX();
  virtual void checkSwim();
  virtual double getWalkDistanceToTarget();
  virtual int32_t getWalkNodesToTarget();
  virtual void refreshWalk(const vellum::core::Dynamic& value) { (void)value; }
  virtual vellum::core::Ref<DefenderSprite> getMcguffinTarget();
  // "a,b" sets altTargets to both and walks to the first.
  virtual void setMcguffinTarget(const std::string& target);
  virtual void setMidWalk(double progress);
  virtual void updateWalk(double elapsed);

  // ---- knock-back, teleports and phasing
  vellum::core::Ref<kite::math::KtPoint> knockFromNode;
  vellum::core::Ref<kite::math::KtPoint> knockToNode;
  vellum::core::Ref<kite::math::KtPoint> knockToNodeSquare;
  std::shared_ptr<std::vector<int32_t>> old_teleports;
  // Thrown back along the walked squares by up to `distance`, in a hop of half a walking step.
  // An enemy that cannot walk (speed 0 or less: frozen, stunned) is not thrown; the hit lands.
  virtual void knockBack(bool checkImmunity, double distance);
  // The pattern takes effect when the current stretch ends.
  virtual void setPhasePattern(int32_t offMax, int32_t onMax);
  virtual void updateKnock(double elapsed);
  // "any" (or empty) for a random free slot, else the slot's index in decimal. Without a slot
  // to go to the enemy stays put.
  virtual void teleport(const std::string& goal = "any");
  virtual void forceTeleport();
  virtual void checkTeleportHit();
  virtual void setTeleportLocation(int32_t x, int32_t y, bool occupy);
  virtual void updateTeleport(double elapsed);
  virtual void startTeleportConditions();

  // ---- attacks, alternative targets and charge spells
  vellum::core::Ref<kite::KtSprite> spr_spell;
  vellum::core::Ref<kite::KtSprite> spr_bubble;
  vellum::core::Ref<kite::KtSprite> spr_target_head;
  void onAnimationFinish(const std::optional<std::string>& animName) override;
  // Releases the current attack, whatever the frame.
  void onSweetFrame(const std::string& animName, const std::string& spotName, double x,
                    double y) override;
  void draw() override;
  virtual void showAltTarget();
  virtual void updateAltTargetIcon();
  virtual void fixChargeSpell(double dx, double dy);
  virtual void updateBubble(double dx = 0, double dy = 0);
  virtual void showChargeSpell();
  virtual void updateStateAttack(double elapsed);
  virtual void updateAttacks(double elapsed);
  // Rolls the ready attacks; the first success ends the rolls, started or not.
  virtual bool tryAttackSomething(double elapsed);
  // Fires the attack through the battle model by its type.
  virtual void tryAttack(const vellum::core::Ref<CreatureAttack>& attack);
  virtual bool startAttack(const vellum::core::Ref<EnemyAttack>& attack);

  // ---- damage, armour, exalted state and multi-bar health
  using BarGroup = kite::group::KtTypedSpriteGroup<kite::KtSprite>;
  vellum::core::Ref<BarGroup> multiHealthSprite;
  double applyFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor, double damage) override;
  double getExtraMultiHealth() override;
  // Against "enemy", whatever is asked.
  int32_t countStrongs(const std::string& viewer = "") override;
  void setHP(double value) override;
  bool takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool first, bool second,
                  bool playSound, bool showNumbers, int32_t signal, bool ignoreDefense,
                  bool undodgeable, bool third,
                  const vellum::core::Ref<CreatureSprite>& attacker) override;
  void checkCounterAttack(const vellum::core::Ref<CreatureSprite>& attacker) override;
  void drawHPBar() override;
  void makeHpBmp() override;
  void updateHPBar() override;
  virtual void breakArmor(double amount);
  virtual void shatterArmor();
  virtual void exaltStrike(int32_t amount);
  // Capped at the last bar.
  virtual void setMultiHealthLevel(int32_t level);
  // False (nothing changed) for an index outside the bars.
  virtual bool setActiveHealthBar(int32_t index);
  // Shapes 1 to 5 change the animation set; others only exaltShape.
  virtual void setExaltShape(int32_t shape);
  virtual void updateMultiHPBar();
  // Frames (opaque black) on the even sprites, fills on the odd ones.
  virtual void drawHealthRectangle(int32_t index, int32_t x, int32_t y, int32_t width,
                                   int32_t height, uint32_t color);

 protected:
  void placeHPSprite(double atX, double atY) override;

 private:
  // Signals the battle model's enemy channel; nothing outside a model.
  void signalEnemy(int32_t code);
  // Directions and currLoc from squareX/Y towards nextLoc at walkProgress.
  void placeAlongWalk();
  // One square of the phase pattern.
  void advancePhase();
  void selectedChanged();
  bool hasArmor() const;
};

}  // namespace com::corvanta::vexil
