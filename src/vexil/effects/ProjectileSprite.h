#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/math/KtPoint.h"
#include "kite/math/KtVector.h"
#include "vellum/geom/Point.h"
#include "vexil/creatures/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

class ICreatureWorld;
class CreatureAttack;
class CreatureAttackFlavor;
class CreatureSprite;
class ProjectileGraphics;
class Zone;

// The moving part of an attack on the battle map: it carries the numbers of the hit, flies on
// the model's fixed step and hands the hit to the model, which resolves it. Pooled by the
// battle factories: a dead one is revived by refurbish, and every launch goes through setup.
class ProjectileSprite : public VEXILEntitySprite {
  VELLUM_CLASS(ProjectileSprite)
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;
  using VectorRef = vellum::core::Ref<kite::math::KtVector>;

  // An idle projectile, not yet launched.
  void init();
  // A projectile launched at once: setup with the same arguments.
  void init(const vellum::core::Ref<ICreatureWorld>& model,
            const vellum::core::Ref<CreatureAttack>& attack, const vellum::geom::Point& start,
            const vellum::core::Ref<CreatureSprite>& target, const PointRef& aim = nullptr,
            const std::string& word = "", const PointRef& targetPoint = nullptr);

  static int32_t ID_COUNT;
  static constexpr double RANGE_MULT = 1.25;
  static constexpr int32_t MAX_FORCE = 10;

  // The projectile's name, "_" and a serial number, given on every set-up.
  std::string unique_id;
  // What it flies at; none for a free flight.
  vellum::core::Ref<CreatureSprite> target;
  // Its hit area, a circle of unitRadius kept on currLoc; it keeps its first one when reused.
  vellum::core::Ref<Zone> zone;
  PointRef last_target_location;
  // The free-flight direction, used while there is no target.
  VectorRef vector;
  // The unit direction towards the target when first seen: the course once it is lost.
  VectorRef slide_vector;
  vellum::core::Ref<CreatureSprite> owner;
  double unit_speed = 0;
  // "guided_projectile" and "melee" fly at their target; anything else flies straight.
  std::string type;
  // A piercing projectile goes through enemies: `pierceTargets` passes are left before it ends,
  // `pierce_counter` counts the passes that played a sound.
  bool isPierce = false;
  int32_t pierceTargets = 0;
  int32_t pierce_counter = 0;
  // The attack's range plus 0.5 (the enemy factory sets the enemy attack's own range).
  double range = 0;
  bool does_retarget = false;
  // range x RANGE_MULT: reaching it calls onInvalidTarget.
  double max_range = 0;
  double distance_travelled = 0;
  double speed_x = 0;
  double speed_y = 0;
  // The course is recalculated once every max_move_time seconds of battle time.
  double max_move_time = 0.025;
  double move_time = 0;
  double damage = 0;
  // Copies of the attack's flavours (used up by hits, restored by a splash).
  std::shared_ptr<Flavors> flavors;
  // Its own copy of the launching attack.
  vellum::core::Ref<CreatureAttack> attack;
  // "defender" or "enemy": which side it collides with.
  std::string owner_type = "defender";
  bool is_orthogonal = false;
  // The smallest squared distance to the target seen so far; -1 for none yet.
  double d2_target = -1;
  PointRef origin_pt;
  // Hidden from set-up until the end of its second step.
  bool justBorn = false;
  int32_t bornCounter = 0;
  double chance_hit = 1.0;
  std::string direction_str;
  // The hit also fires a splash of this attack (once).
  bool doSplash = false;
  vellum::core::Ref<CreatureAttack> splashAttack;
  int32_t force_count = 0;
  // Flying on past a target that is still valid hits it instead.
  bool onKeepGoingHitInstead = false;
  double unitRadius = 0.25;
  vellum::core::Ref<ICreatureWorld> ptr_model;

  static void resetIDs() { ID_COUNT = 0; }

  virtual const vellum::core::Ref<CreatureSprite>& set_target(
      const vellum::core::Ref<CreatureSprite>& value);
  // One battle-model step: move, keep the zone on it, recalculate the course once per
  // max_move_time (the rest carried), end the range, end by distance, show it after birth.
  virtual void updateFromModel(double dt);
  virtual void doCalcPath() { calcPath(); }
  // A dead pooled projectile launched again.
  virtual void refurbish(const vellum::core::Ref<ICreatureWorld>& model,
                         const vellum::core::Ref<CreatureAttack>& attack,
                         const vellum::geom::Point& start,
                         const vellum::core::Ref<CreatureSprite>& target,
                         const PointRef& aim = nullptr, const std::string& word = "",
                         const PointRef& targetPoint = nullptr);
  // Prepares a flight: aim at the target, else the target point, else along the aim vector.
  virtual void setup(const vellum::core::Ref<ICreatureWorld>& model,
                     const vellum::core::Ref<CreatureAttack>& attack,
                     const vellum::geom::Point& start,
                     const vellum::core::Ref<CreatureSprite>& target, const PointRef& aim = nullptr,
                     const std::string& word = "", const PointRef& targetPoint = nullptr);
  virtual void setupEffectGraphics(const std::string& effectName);
  virtual void setupProjectileGraphics(const vellum::core::Ref<ProjectileGraphics>& record);
  // The launcher and its side, whatever the target is (a launcher of neither side leaves it).
  virtual void setOwner(const vellum::core::Ref<CreatureSprite>& creature);
  virtual bool get_isGuided() const { return type == "guided_projectile" || type == "melee"; }
  virtual void assignID();
  virtual void clearPierceTargets() { _pierceImmune.clear(); }
  // The course: home on the target, fly straight along `vector`, or force a near-miss hit.
  virtual void calcPath();
  // Distance in degrees between two angles, at most 180.
  virtual double safeAngleDist(double a, double b);
  // The battle model's retarget; false without a model.
  virtual bool findNewTarget();
  // Whether it has already gone through the creature (by identity).
  virtual void addPierceTargetImmune(const vellum::core::Ref<CreatureSprite>& creature);
  virtual bool checkAlreadyPierced(const CreatureSprite* creature) const;
  // True when the retarget rule took over the course.
  virtual bool checkNeedRetarget();
  virtual bool isTargetInvalid();
  // Flies straight on past its target, or hits it instead (onKeepGoingHitInstead).
  virtual void keepGoing();
  // Its range is spent or its target can no longer be hit.
  virtual void onInvalidTarget();
  // The direction snapped to a grid axis when launcher and target share that row or column
  // within a square; none without a start or an end.
  virtual PointRef orthogonalize(const PointRef& direction);
  virtual void retarget(const vellum::core::Ref<CreatureSprite>& enemy);

  void destroy() override;

  // The angle of a direction, 0 pointing down the screen: 360 down, 90 left, 180 up, 270 right.
  virtual double degreesOf(double x, double y);

 protected:
  // Held weakly: the projectile must not keep a dead creature alive.
  std::vector<vellum::core::WeakRef<CreatureSprite>> _pierceImmune;
  // Target alive, not dying and not phased out.
  bool targetValid() const;
  bool targetPhased() const;
  void forceHit();
  VectorRef _scratch;
};

}  // namespace com::corvanta::vexil
