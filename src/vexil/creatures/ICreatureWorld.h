#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtVector.h"
#include "kite/tile/KtTilemap.h"
#include "kite/util/KtSignal2.h"
#include "kite/util/KtSignal3.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"
#include "vexil/enums/DefenderSignal.h"

namespace kite {
class KtSprite;
}

namespace com::corvanta::vexil {

class Character;
class CreatureAttack;
class CreatureSprite;
class DefenderSprite;
class Effect;
class EnemyAttack;
class EnemySprite;
class ProjectileSprite;
class Spell;
class SplashEffect;
class StructStringNumPoint;

// What creatures and their projectiles and splashes ask of the battle they stand in: the
// field's geometry, the signals they send, firing, splashes, targets, teleport slots, the
// protected heroes, walk maps and effects. The battle model answers them; creatures hold it
// weakly, a projectile by Ref and a splash effect by a raw pointer (see BattleModel). The
// signals and the tutorial texts are the model's own state, kept here so sending one costs no
// call.
class ICreatureWorld {
 public:
  template <typename T>
  using Group = kite::group::KtTypedGroup<T>;
  using Texts = std::vector<std::string>;
  using UISignal = kite::util::KtSignal2<std::string, vellum::core::Dynamic>;
  // By reference: a trigger sent every few steps is handed on without copying its texts.
  using TutorialSignal = kite::util::KtSignal2<const std::string&, const Texts&>;
  using EnemySignal = kite::util::KtSignal2<int32_t, vellum::core::Ref<EnemySprite>>;
  using DefenderSignal =
      kite::util::KtSignal2<enums::DefenderSignal, vellum::core::Ref<DefenderSprite>>;
  // Kind (enums::DamageSignal), amount, creature.
  using DamageSignal = kite::util::KtSignal3<int32_t, double, vellum::core::Ref<CreatureSprite>>;
  using SplashTargets = std::vector<vellum::core::Ref<CreatureSprite>>;

  virtual ~ICreatureWorld() = default;

  vellum::core::Ref<UISignal> signalUI;
  vellum::core::Ref<TutorialSignal> signalTutorial;
  vellum::core::Ref<EnemySignal> signalEnemy;
  vellum::core::Ref<DefenderSignal> signalDefender;
  vellum::core::Ref<DamageSignal> signalDamage;
  std::string difficulty;
  bool fireIceSynergy = false;

  // Whether the battle stands on a field (a creature off it places nothing).
  virtual bool hasBattlefield() const = 0;
  // A damage number or word of the creature (none: a hit on no one), raised at once as
  // signalDamage raises it; nothing once the signal is gone.
  virtual void emitDamage(int32_t kind, double amount, CreatureSprite* creature) = 0;

  // --- geometry ---
  virtual double getBattleFieldX() = 0;
  virtual double getBattleFieldY() = 0;
  // The field's y while the wave bar stands at the top, else 0.
  virtual double getTopVisibleY() = 0;
  virtual double getSquareWidth() = 0;
  virtual double getSquareHeight() = 0;
  virtual int32_t getSquaresWide() = 0;
  virtual int32_t getSquaresTall() = 0;
  virtual double getMaxSquareDimension() = 0;
  // Centres the sprite in the square at the location; a null sprite is ignored.
  virtual void positionSprite(kite::KtSprite* sprite, double x, double y, double offX = 0,
                              double offY = 0) = 0;
  virtual void registerShadow(const vellum::core::Ref<kite::KtSprite>& sprite, bool add) = 0;
  // The effect of the name at the battle's creature scale times `scale`; none without the
  // hub's effect factory.
  virtual vellum::core::Ref<Effect> getEffect(const std::string& name, double scale = 1) = 0;

  // --- rosters and protected heroes ---
  // The main protected hero: the first slot of the protected ones, none while there is none.
  virtual vellum::core::Ref<DefenderSprite> get__mcguffin() = 0;
  virtual const vellum::core::Ref<Group<DefenderSprite>>& getMcguffins() = 0;
  // Protected heroes placed in this battle, dead ones included.
  virtual int32_t countMcguffins() = 0;
  virtual bool isMcguffinAlive(const std::string& classId, const std::string& handle) = 0;
  // A copy of the member list (empty slots included).
  virtual std::vector<vellum::core::Ref<DefenderSprite>> getAllDefenders() = 0;
  // Standing enemies closer than the range (squares); a NaN range takes none, a negative one
  // all.
  virtual std::vector<vellum::core::Ref<EnemySprite>> getAllEnemiesInRange(
      const kite::math::KtPoint& point, double range, bool includePhased = false,
      int32_t max = -1) = 0;
  // Marks the battle as one with an exalted foe, whatever the flag says.
  virtual void setExaltedBattle(bool flag, const vellum::core::Ref<EnemySprite>& foe) = 0;
  // Forwarded to the screen unless the battle is paused (and not forced).
  virtual void refreshTechniqueBars(const std::vector<double>& bars, int32_t index,
                                    bool force = false) = 0;
  virtual void setTechniqueBars(const std::vector<std::string>& bars,
                                const vellum::core::Ref<Character>& hero, int32_t index) = 0;

  // --- targets ---
  // Whether the spell of the attack's skill, prepared for the defender, finds anything.
  virtual bool checkDefenderSpell(const vellum::core::Ref<CreatureAttack>& attack,
                                  const vellum::core::Ref<DefenderSprite>& defender) = 0;
  // The nearest standing defender in the attack's reach; a taunting one in reach wins.
  virtual vellum::core::Ref<DefenderSprite> checkDefenderTargets(
      const vellum::core::Ref<EnemyAttack>& attack, double x, double y) = 0;
  // The nearest standing enemy in reach that is not phased out (mode "wounded": wounded only).
  virtual vellum::core::Ref<EnemySprite> checkEnemyTargets(
      const vellum::core::Ref<EnemyAttack>& attack, double x, double y,
      const std::string& mode = "") = 0;

  // --- teleport slots ---
  virtual int32_t getMaxTeleports() = 0;
  // False for an index outside the slots.
  virtual bool teleportIndexIsFree(int32_t index) = 0;
  // None for an index outside the slots.
  virtual vellum::core::Ref<kite::math::KtPoint> getTeleportLoc(int32_t index) = 0;
  virtual void setTeleportLocation(int32_t x, int32_t y, bool occupied) = 0;

  // --- firing (squares) ---
  virtual void fireProjectile(const vellum::core::Ref<CreatureSprite>& owner,
                              const vellum::core::Ref<CreatureSprite>& target,
                              const vellum::core::Ref<CreatureAttack>& attack,
                              const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
                              const std::string& word = "",
                              const vellum::core::Ref<kite::math::KtPoint>& point = nullptr) = 0;
  virtual void fireSpreadProjectile(
      const vellum::core::Ref<CreatureSprite>& owner,
      const vellum::core::Ref<CreatureSprite>& target,
      const vellum::core::Ref<CreatureAttack>& attack,
      const vellum::core::Ref<kite::math::KtVector>& vector = nullptr, const std::string& word = "",
      const vellum::core::Ref<kite::math::KtPoint>& point = nullptr) = 0;
  // Gives the projectile the nearest standing enemy strictly ahead of it; false when none.
  virtual bool retargetProjectile(const vellum::core::Ref<ProjectileSprite>& projectile) = 0;
  // The projectile hits the target at once: side "defender" hits enemies, "enemy" defenders.
  virtual void forceProjCollision(const vellum::core::Ref<ProjectileSprite>& projectile,
                                  const vellum::core::Ref<CreatureSprite>& target,
                                  const std::string& side) = 0;
  virtual void fireMelee(const vellum::core::Ref<CreatureSprite>& attacker,
                         const vellum::core::Ref<CreatureSprite>& target,
                         const vellum::core::Ref<CreatureAttack>& attack,
                         const vellum::core::Ref<kite::math::KtVector>& vector = nullptr,
                         const std::string& word = "") = 0;
  virtual void fireEnemyMelee(const vellum::core::Ref<EnemySprite>& enemy,
                              const vellum::core::Ref<DefenderSprite>& defender,
                              const vellum::core::Ref<CreatureAttack>& attack) = 0;
  virtual void fireEnemySpell(const vellum::core::Ref<EnemySprite>& enemy,
                              const vellum::core::Ref<EnemyAttack>& attack) = 0;
  // Whether the screen cast it; false without a screen.
  virtual bool fireCreatureSpell(const vellum::core::Ref<Spell>& spell,
                                 const vellum::core::Ref<CreatureSprite>& caster,
                                 const vellum::core::Ref<CreatureAttack>& attack) = 0;
  virtual void fireThorns(const vellum::core::Ref<CreatureSprite>& owner,
                          const vellum::core::Ref<CreatureAttack>& attack,
                          const vellum::core::Ref<CreatureSprite>& target) = 0;
  virtual void fireEnemySplash(const vellum::core::Ref<EnemySprite>& enemy,
                               const vellum::core::Ref<EnemyAttack>& attack) = 0;
  virtual void fireEnemyProjectile(const vellum::core::Ref<EnemySprite>& enemy,
                                   const vellum::core::Ref<EnemyAttack>& attack,
                                   vellum::core::Ref<DefenderSprite> target,
                                   vellum::core::Ref<kite::math::KtVector> vector,
                                   const std::string& word = "", int32_t direction = 0) = 0;

  // --- splashes (squares) ---
  // The caller's target list is copied.
  virtual void fireSplash(const vellum::core::Ref<DefenderSprite>& defender,
                          const vellum::core::Ref<CreatureAttack>& attack,
                          const std::shared_ptr<SplashTargets>& targets, double delay = 0,
                          const vellum::core::Ref<kite::math::KtPoint>& point = nullptr,
                          bool harmless = false,
                          const vellum::core::Ref<EnemySprite>& enemy = nullptr,
                          const std::string& loopSound = "",
                          const vellum::core::Ref<CreatureSprite>& alreadyHit = nullptr) = 0;
  // Without targets, every enemy within the splash radius of the point.
  virtual void fireProjectileSplash(
      const vellum::core::Ref<DefenderSprite>& defender,
      const vellum::core::Ref<CreatureAttack>& attack,
      const std::shared_ptr<SplashTargets>& targets, double delay,
      const vellum::core::Ref<kite::math::KtPoint>& point,
      const vellum::core::Ref<CreatureSprite>& alreadyHit = nullptr) = 0;
  virtual void endSplashEffect(const vellum::core::Ref<SplashEffect>& splash) = 0;
  virtual void damageEnemiesHealAttack(const vellum::core::Ref<CreatureAttack>& attack,
                                       const vellum::core::Ref<DefenderSprite>& defender) = 0;

  // --- walk maps, paths and carrier spawns ---
  virtual std::string getTileIdAtSquare(int32_t x, int32_t y) = 0;
  virtual std::optional<std::string> getTerrainTypeAtSquare(int32_t x, int32_t y) = 0;
  // The walk map towards the target hero; none when the start location cannot reach it.
  virtual vellum::core::Ref<kite::tile::KtTilemap> getWalkMap(
      const std::vector<std::string>& walkTypes, const std::string& startLoc,
      const std::string& target, bool fallBack) = 0;
  virtual vellum::core::Ref<kite::math::KtPoint> getNextPathTile(
      int32_t x, int32_t y, const std::vector<std::string>& walkTypes, const std::string& startLoc,
      const std::string& target, vellum::core::Ref<kite::math::KtPoint> point, bool fallBack) = 0;
  // The step of getNextPathTile on a walk map already in hand: false (and (x, y) given back)
  // when no neighbour is nearer the target; up before left before right before down on a tie.
  static bool nextTileOn(kite::tile::KtTilemap& map, int32_t x, int32_t y, int32_t& nextX,
                         int32_t& nextY) {
    nextX = x;
    nextY = y;
    const int32_t here = map.getTile(x, y);
    double best = std::numeric_limits<double>::infinity();
    const int32_t steps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    bool moved = false;
    for (const auto& step : steps) {
      const int32_t nx = x + step[0], ny = y + step[1];
      if (nx < 0 || nx >= map.widthInTiles || ny < 0 || ny >= map.heightInTiles) continue;
      const int32_t v = map.getTile(nx, ny);
      if (v >= 0 && v < best && v < here) {
        nextX = nx;
        nextY = ny;
        best = v;
        moved = true;
      }
    }
    return moved;
  }
  // Releases a dead carrier's passengers where it stood; only the "enemy" side makes creatures.
  virtual void apcSpawn(const vellum::core::Ref<CreatureSprite>& carrier, const std::string& side,
                        std::string spawnText,
                        const std::vector<vellum::core::Ref<StructStringNumPoint>>& entries,
                        const std::string& effect, bool flag = false) = 0;

  // A list of `n` (at most 4) texts the world keeps, filled by `fill` and handed to `send`, for
  // the triggers sent every few steps (an enemy nearing its end, entering the last squares, a
  // wave going out): their values are set in storage kept from the start, so such a step
  // allocates nothing. A trigger sent while another one's list is out fills a list of its own.
  template <typename Fill, typename Send>
  void withTutorialTexts(size_t n, Fill&& fill, Send&& send) {
    Texts own;
    const bool kept = !_tutorialTextsOut && n < _tutorialTexts.size();
    Texts& texts = kept ? _tutorialTexts[n] : own;
    texts.resize(n);
    fill(texts);
    struct Back {
      bool& out;
      bool kept;
      ~Back() {
        if (kept) out = false;
      }
    } back{_tutorialTextsOut, kept};
    if (kept) _tutorialTextsOut = true;
    send(texts);
  }

 protected:
  // The lists of withTutorialTexts by their length, and whether one is out.
  std::array<Texts, 5> _tutorialTexts;
  bool _tutorialTextsOut = false;
};

}  // namespace com::corvanta::vexil
