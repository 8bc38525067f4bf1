#include "vexil/spells/Thorns.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void Thorns::init(const std::shared_ptr<Flavors>& flavors_, const std::shared_ptr<Types>& vsTypes_,
                  double damageMult_, double rate_) {
  flavors = flavors_;
  vsTypes = vsTypes_;
  damageMult = damageMult_;
  rate = rate_;
  sound = "";
}

Ref<CreatureAttack> Thorns::getAttack(double damage) {
  // The attack's constructor copies each flavour.
  auto attack = make<CreatureAttack>(std::string("thorns"), std::string("melee"), 1.0, 1.0,
                                     std::string(), nullptr, flavors, 0.0, 0, 0.0, 0.0, true,
                                     false, false, 0.0, nullptr, sound, std::string(),
                                     std::string(), std::string(), std::string());
  attack->damage = damageMult * damage;
  attack->final_damage = damageMult * damage;
  return attack;
}

void Thorns::destroy() {
  if (flavors) flavors->clear();
  if (vsTypes) vsTypes->clear();
  flavors = nullptr;
  vsTypes = nullptr;
}

}  // namespace com::corvanta::vexil
