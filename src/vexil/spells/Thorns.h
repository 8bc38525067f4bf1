#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"
#include "vexil/spells/CreatureAttackFlavor.h"

namespace com::corvanta::vexil {

// The reflected-damage record a creature holds: when a melee attacker hurts the creature, the
// record holds what the attack that strikes back is built from (CreatureAttack::thorns).
class Thorns : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using Types = std::vector<std::string>;

  void init(const std::shared_ptr<Flavors>& flavors = nullptr,
            const std::shared_ptr<Types>& vsTypes = nullptr, double damageMult = 0,
            double rate = 0);

  double damageMult = 0;
  std::shared_ptr<Flavors> flavors;
  double rate = 0;
  // When present, only hits of one of these types are answered; absent answers every hit.
  std::shared_ptr<Types> vsTypes;
  std::string sound;

  // Empties both lists in place (their elements are not destroyed) and drops them.
  void destroy() override;
};

}  // namespace com::corvanta::vexil
