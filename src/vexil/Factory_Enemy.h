#pragma once

#include <string>

#include "vellum/geom/Point.h"
#include "vexil/Factory_Creature.h"

namespace com::corvanta::vexil {

class BattleModel;
class EnemyParams;
class EnemySprite;

// A battle factory. Its graphics and bake protocol come with the battle; so far it has its
// clean-up between battles and the enemy parameter records.
class Factory_Enemy : public Factory_Creature {
  VELLUM_CLASS(Factory_Enemy)
 public:
  void init() {}
  // Releases what the factory holds for the last battle, the base's part first.
  void clean() override;
  // The hub's record of the enemy type (the first of that name), or a copy of it when `copy` or
  // `casual` is set; null for a type the data does not have. The casual scaling of the copy
  // comes with the battle's factory.
  virtual vellum::core::Ref<EnemyParams> getEnemyParams(const std::string& id, bool copy = false,
                                                        bool casual = false);
  // A new enemy of the type at that level, entering at the start location `startLoc`: its
  // name, level, types, a copy of the type's stats and a zone of its own; the art comes with the
  // enemies themselves. An unknown type raises an error naming it.
  virtual vellum::core::Ref<EnemySprite> get(const std::string& type, int32_t level,
                                             const std::string& startLoc,
                                             const vellum::core::Ref<BattleModel>& model,
                                             double size);
  // A new boss of the enemy type `name` at that level, standing at `loc` (squares): its
  // name, level and types (a boss type or not, as the data says); the art and stats come with
  // the enemies themselves. An unknown type raises an error naming it.
  virtual vellum::core::Ref<EnemySprite> getBoss(const std::string& name, int32_t level,
                                                 const vellum::geom::Point& loc,
                                                 const vellum::core::Ref<BattleModel>& model,
                                                 double size);
};

}  // namespace com::corvanta::vexil
