#include "vexil/CreatureAttack.h"

#include "vellum/core/Error.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void CreatureAttack::init(std::optional<std::string> name_, std::optional<std::string> type_,
                          double priority_, double speed_, std::optional<std::string> anim_,
                          Ref<vellum::core::Object> pjGfx_, const std::shared_ptr<Flavors>& flavors,
                          double min_level_, int32_t min_boost_, double crit_, double crit_delta_,
                          bool single_target_, bool random_targets_, bool is_pierce_,
                          double armor_pierce_, Ref<PosPoints> pos_points_,
                          std::optional<std::string> sfx_, std::optional<std::string> sfx_end_,
                          std::optional<std::string> sfx_each_,
                          std::optional<std::string> sfx_splash_,
                          std::optional<std::string> sfx_pierce_) {
  sfx = sfx_.value_or("");
  sfx_end = sfx_end_.value_or("");
  sfx_each = sfx_each_.value_or("");
  sfx_splash = sfx_splash_.value_or("");
  sfx_pierce = sfx_pierce_.value_or("");
  name = std::move(name_);
  type = std::move(type_);
  priority = priority_;
  speed = speed_;
  pjGfx = std::move(pjGfx_);
  anim = std::move(anim_);
  armor_pierce = armor_pierce_;
  if (flavors) {
    list_flavors = std::make_shared<Flavors>();
    for (const auto& f : *flavors) {
      if (!f) throw vellum::core::NullReferenceError();
      list_flavors->push_back(f->copy());
    }
  }
  single_target = single_target_;
  random_targets = random_targets_;
  is_pierce = is_pierce_;
  min_level = min_level_;
  min_boost = min_boost_;
  crit = crit_;
  crit_delta = crit_delta_;
  pos_points = std::move(pos_points_);
  no_target = std::make_shared<std::vector<std::string>>();
}

void CreatureAttack::destroy() {
  pjGfx = nullptr;
  if (splashDamageAttack) splashDamageAttack->destroy();
  splashDamageAttack = nullptr;
  if (list_flavors) list_flavors->clear();
  if (list_effects) list_effects->clear();
  if (pos_points) pos_points->destroy();
  list_flavors = nullptr;
  list_effects = nullptr;
  pos_points = nullptr;
  if (no_target) no_target->clear();
  no_target = nullptr;
}

void CreatureAttack::copyDefinitionInto(CreatureAttack& to) const {
  if (list_effects) {
    to.list_effects = std::make_shared<Effects>();
    for (const auto& e : *list_effects) to.list_effects->push_back(e ? e->copy() : nullptr);
  }
  to.rate = rate;
  to.coolDown = coolDown;
  to.shape = shape;
  to.hit_all = hit_all;
  to.isHeal = isHeal;
  to.healType = healType;
  to.chance_hit = chance_hit;
  to.does_retarget = does_retarget;
  to.pierce_targets = pierce_targets;
  to.sfx_splash = sfx_splash;
  to.sfx_pierce = sfx_pierce;
  to.is_orthogonal = is_orthogonal;
  to.alt_attack_mult = alt_attack_mult;
  to.alt_final_damage = alt_final_damage;
  to.splash_radius = splash_radius;
  to.no_target = no_target ? std::make_shared<std::vector<std::string>>(*no_target) : nullptr;
  if (splashDamageAttack) {
    to.splashDamageAttack = splashDamageAttack->copy();
    to.splash_mult = splash_mult;
  }
}

Ref<CreatureAttack> CreatureAttack::copy() {
  std::shared_ptr<Flavors> flavors;
  if (list_flavors) {
    flavors = std::make_shared<Flavors>();
    for (const auto& f : *list_flavors)
      if (f) flavors->push_back(f);  // the constructor copies them
  }
  auto a = make<CreatureAttack>(
      name, type, priority, speed, anim, pjGfx, flavors, min_level, min_boost, crit, crit_delta,
      single_target, random_targets, is_pierce, armor_pierce,
      pos_points ? pos_points->copy() : Ref<PosPoints>(), sfx, sfx_end, sfx_each);
  copyDefinitionInto(*a);
  return a;
}

}  // namespace com::corvanta::vexil
