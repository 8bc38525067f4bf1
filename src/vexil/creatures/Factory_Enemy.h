#pragma once

// Ownership: the factory owns group_enemy and group_projectiles (made by init, destroyed and
// made anew by clean when not empty) and its cached graphics. Pooling: get hands out
// again the first member of group_enemy that is not alive and whose removal is not pending (one
// killed in the running step waits for the step's end), of any type, recycled with the new record; getProjectile likewise reuses the first dead guided,
// unguided or spread projectile, and adds new ones to group_projectiles.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "vellum/geom/Point.h"
#include "vexil/creatures/Factory_Creature.h"

namespace com::corvanta::vexil {

class ICreatureWorld;
class CreatureSprite;
class EnemyAttack;
class EnemyParams;
class EnemySprite;
class ProjectileSprite;

// The battle factory of enemies: parameter records by id (copied and scaled for "casual" on
// request), and the enemy sprites themselves, pooled in group_enemy and revived by recycling.
class Factory_Enemy : public Factory_Creature {
  VELLUM_CLASS(Factory_Enemy)
 public:
  void init();

  vellum::core::Ref<kite::group::KtTypedGroup<EnemySprite>> group_enemy;
  // Every enemy projectile this factory has built; dead ones are revived by getProjectile.
  vellum::core::Ref<kite::group::KtTypedGroup<ProjectileSprite>> group_projectiles;

  // Releases what the factory holds for the last battle, the base's part first.
  void clean() override;
  // The hub's record of the enemy type (the first of that name), or a copy of it when `copy` or
  // `casual` is set; casual scales the copy's health, armour and attack by the hub's casual
  // multipliers (a base armour above 0 and below 1 becomes 1). None for an unknown type.
  virtual vellum::core::Ref<EnemyParams> getEnemyParams(const std::string& id, bool copy = false,
                                                        bool casual = false);
  // An enemy of the type at that level entering at `startLoc`, revived from the pool when a
  // dead one is there, its art scaled for squares `size` pixels high. A type that is not there
  // (no such enemy, no art file) is the stand-in "error" at level 1, and raises an error naming
  // it when the stand-in cannot be built either; a definition there that does not read raises
  // an error naming the enemy and the reader's cause (file and element).
  virtual vellum::core::Ref<EnemySprite> get(const std::string& type, int32_t level,
                                             const std::string& startLoc,
                                             const vellum::core::Ref<ICreatureWorld>& model,
                                             double size);
  // A new boss of the enemy type `name` at that level, standing at `loc` (squares), its spawn
  // ended at once. An unknown type raises an error naming it.
  virtual vellum::core::Ref<EnemySprite> getBoss(const std::string& name, int32_t level,
                                                 const vellum::geom::Point& loc,
                                                 const vellum::core::Ref<ICreatureWorld>& model,
                                                 double size);
  // An enemy released by `parent`: its level, start location, alternative targets and a copy
  // of its walk so far. The three trailing arguments are accepted and not used.
  virtual vellum::core::Ref<EnemySprite> getMidSpawn(
      const std::string& id, const vellum::core::Ref<CreatureSprite>& parent, double squareHeight,
      const vellum::core::Ref<ICreatureWorld>& model, bool flag = false,
      const std::string& text = "", bool flag2 = false);
  // The kind's art as the battlefield draws it on squares of `size` pixels: at the creatures'
  // art scale, sharp in the original style.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> battleGraphic(
      const vellum::core::Ref<EnemyParams>& params, double size);
  // The kind's art ("entities/enemies/" + graphicName, its skin, in HD its "_hd" form where the
  // art has one), read once per graphic name.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getEnemyGraphic(
      const vellum::core::Ref<EnemyParams>& params);
  // The art of the enemy named, else of the record; neither raises "must supply either name
  // or params!".
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getEnemyGraphic(
      const std::optional<std::string>& name, const vellum::core::Ref<EnemyParams>& params);
  // The art with the skin "<skin>_<suffix>" where the art has it (an empty suffix keeps the
  // skin). A name that finds no record raises "can't find params. (name = .., params = null)".
  virtual vellum::core::Ref<kite::editors::EntityGraphics> getGraphicEnemySub(
      const std::optional<std::string>& name, vellum::core::Ref<EnemyParams> params,
      const std::string& suffix = "icon", bool flag = true, bool crop = false);
  // In the high-definition style, the pre-scaled skin "<skin>_<100 f>" for the first factor f
  // of 1, 0.75, 2/3, 0.5, 1/3, 0.25 not above scaleY, drawn at scale / f where the art has it.
  virtual void processScale(const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
                            double scale);

  // --- icons ---
  // A menu icon of the enemy playing "icon" + "_armor" or "_naked" + "_short" (when short);
  // level 2 and up counts the per-level armour. In HD the "_hd" skins where the art has them,
  // else the original ones. An enemy that cannot be shown gives the "error" enemy's icon (the
  // caller's size as its scale), once; art lacking a skin is told on stderr once (file and
  // skin), and when the "error" enemy's art lacks one too there is no icon (none).
  virtual vellum::core::Ref<kite::editors::EntitySprite> getIcon(const std::string& id,
                                                                 double scale = -1,
                                                                 double size = -1,
                                                                 bool fit = false,
                                                                 bool isShort = true,
                                                                 int32_t level = 1);
  // The icon's scale, alike in both styles: the original style's for its own icon art (the
  // scale, else size over the original icon's height, else 1; whole and at least 1), then the
  // art in use drawn at that size, `fineness` times finer than the original's icon (the HD
  // icon's height over the original's). `fit` asks no more than the size: the original's
  // factor is the one rule, so a screen's icon is never fitted otherwise in one style.
  virtual vellum::core::Ref<kite::editors::EntityGraphics> _processIconStuff(
      const vellum::core::Ref<kite::editors::EntityGraphics>& graphics, double scale = 1,
      double size = -1, bool fit = false, double fineness = 1);

  // --- lookups by id (the first record of that name; an unknown id asks for "error", and
  // an unknown "error" gives none) ---
  vellum::core::Ref<CreatureStats> getStats(const std::string& id) override;
  virtual vellum::core::Ref<CreatureStats> getCreatureStats(const std::string& id);
  virtual std::shared_ptr<std::vector<std::string>> getTypes(const std::string& id);
  virtual std::shared_ptr<std::vector<vellum::core::Ref<EnemyAttack>>> getEnemyAttacks(
      const std::string& id);
  // The shared record itself.
  virtual vellum::core::Ref<EnemyAttack> getEnemyAttack(const std::string& id);

  // --- projectiles ---
  // A projectile of the enemy's attack from the centre of its zone (plus the attack's muzzle
  // offset for the shooter's art and facing), aimed at the target or along `vector`, with its
  // owner, range and first course set. A dead projectile is revived for a guided or unguided
  // attack; otherwise a new one joins group_projectiles.
  virtual vellum::core::Ref<ProjectileSprite> getProjectile(
      const vellum::core::Ref<ICreatureWorld>& model, const vellum::core::Ref<EnemyAttack>& attack,
      const vellum::core::Ref<EnemySprite>& shooter,
      const vellum::core::Ref<CreatureSprite>& target,
      const vellum::core::Ref<kite::math::KtPoint>& vector = nullptr, const std::string& text = "");
  // The first dead projectile of a guided, unguided or spread type; none when there is none.
  virtual vellum::core::Ref<ProjectileSprite> getFirstDeadProjectile();

 private:
  // get without the "error" stand-in.
  vellum::core::Ref<EnemySprite> build(const std::string& type, int32_t level,
                                       const std::string& startLoc,
                                       const vellum::core::Ref<ICreatureWorld>& model, double size);
  std::map<std::string, vellum::core::Ref<kite::editors::EntityGraphics>> _graphics;
  // The missing skins already told on stderr.
  std::set<std::string> _toldSkins;
};

}  // namespace com::corvanta::vexil
