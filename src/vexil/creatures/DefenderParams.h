#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vellum/geom/Point.h"
#include "vexil/creatures/CreatureParams.h"

namespace com::corvanta::vexil {

class Character;
class CharacterClass;
class CreatureAttack;
class DefenderStats;

// One defender placed on the battlefield: the party member it stands for (shared with the
// party) and private copies of its class, location, graphics, stats and attacks.
class DefenderParams : public CreatureParams {
  VELLUM_CLASS(DefenderParams)

 public:
  using PointRef = std::shared_ptr<vellum::geom::Point>;
  using Attacks = std::vector<vellum::core::Ref<CreatureAttack>>;

  // The character, class, graphics and attack list must be present; the flags come in the
  // order ally, protected hero, minion. The name is the character's.
  void init(const vellum::core::Ref<Character>& character,
            const vellum::core::Ref<CharacterClass>& charClass, const PointRef& loc,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics,
            const vellum::core::Ref<DefenderStats>& defenderStats,
            const std::shared_ptr<Attacks>& attacks, bool isAlly = false, bool isMcguffin = false,
            bool isMinion = false, std::shared_ptr<std::vector<std::string>> list_types = nullptr);

  PointRef loc;
  std::shared_ptr<Attacks> attacks;
  vellum::core::Ref<CharacterClass> charClass;
  // `char` in the data model.
  vellum::core::Ref<Character> char_;
  bool isAlly = false;
  bool isMinion = false;
  bool isMcguffin = false;
  double squareScale = 1;

  // The stats as a defender block; none when missing or of another kind.
  virtual vellum::core::Ref<DefenderStats> get_defenderStats();
  // Own copies again; the character and the type list stay shared, the name is read anew.
  virtual vellum::core::Ref<DefenderParams> copy();
  // "DefenderParam{name,[attack,attack]}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
