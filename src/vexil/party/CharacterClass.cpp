/*
 * Builds a class definition from partly optional values, copies it and takes it apart again.
 * Copying feeds the fields back through init, which fills in defaults and hands the attacks to
 * setAttacks, and then sets the flags that init has no arguments for. The healer flag depends on
 * the ATTACK_HEALS hook, so the hook has to be in place before a class receives its attacks.
 * Attacks and skill trees are shared between copies, which is why destroy releases them without
 * destroying them.
 */
#include "vexil/party/CharacterClass.h"

#include "kite/util/IKtDestroyable.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

void CharacterClass::init(std::string id_, std::string graphic_, std::shared_ptr<Slots> slots,
                          const std::shared_ptr<Attacks>& attacks, double cost_summon_,
                          std::optional<double> range_max_, std::optional<double> range_min_,
                          Text range_shape_, Text blurb_, Ref<SkillTree> tree, Text name_,
                          Text range_type_, std::optional<bool> isMcguffin_,
                          std::optional<bool> isAlly_, std::optional<bool> isMinion_,
                          Text targetLogic_, Text targetDefault_) {
  isHidden = false;
  num_colors = 0;
  // Must be cleared before setAttacks runs below, since that method can raise the flag but does
  // not lower it.
  isHealer = false;
  isBig = false;
  id = std::move(id_);
  graphic = std::move(graphic_);
  range_max = range_max_.value_or(1);
  range_min = range_min_.value_or(0);
  range_shape = range_shape_.value_or("circle");
  cost_summon = cost_summon_;
  blurb = blurb_.value_or("...");
  range_type = range_type_.value_or("");
  itemSlots = std::move(slots);
  setAttacks(attacks);
  targetLogic = targetLogic_.value_or("normal");
  targetDefault = targetDefault_.value_or("first");
  // Reads the member id, because id_ was moved from above; the id therefore has to be assigned
  // first.
  name = name_ && !name_->empty() ? *name_ : id;
  // A class without a tree gets a new one of its own, so getSkill has a tree to ask until destroy
  // drops it.
  skillTree = tree ? std::move(tree) : make<SkillTree>();
  isMcguffin = isMcguffin_.value_or(false);
  isAlly = isAlly_.value_or(false);
  isMinion = isMinion_.value_or(false);
}

// Null entries are gaps and are passed over; a class without a slot list can equip nothing.
bool CharacterClass::canEquip(enums::ItemClass itemClass, const Text& type) {
  if (!itemSlots) return false;
  for (const auto& slot : *itemSlots)
    if (slot && slot->itemClass == itemClass && slot->type == type) return true;
  return false;
}

void CharacterClass::destroy() {
  if (list_color_features) {
    // Each feature is destroyed through the one interface it supports, with IDestroyable tried
    // first, so an object with both is destroyed once. One with neither is just released.
    while (!list_color_features->empty()) {
      if (auto* d = dynamic_cast<IDestroyable*>(list_color_features->back().get()))
        d->destroy();
      else if (auto* k =
                   dynamic_cast<kite::util::IKtDestroyable*>(list_color_features->back().get()))
        k->destroy();
      list_color_features->pop_back();
    }
    list_color_features = nullptr;
  }
  // The attacks and the tree are shared with the class's copies and the hub's attack list:
  // only this class's list and reference go, the objects stay usable for their other holders.
  if (list_attacks) {
    list_attacks->clear();
    list_attacks = nullptr;
  }
  skillTree = nullptr;
}

Ref<Skill> CharacterClass::getSkill(std::string_view skillName) {
  return skillTree->GetSkillByName(skillName);
}

// constinit sets the null before any code runs at start-up, so a hook installed by another file's
// static initializer is not overwritten.
constinit CharacterClass::AttackHeals CharacterClass::ATTACK_HEALS = nullptr;

// A null argument leaves an empty list, not a null one. While no hook is installed, the attacks
// are stored but isHealer is not changed.
void CharacterClass::setAttacks(const std::shared_ptr<Attacks>& attacks) {
  list_attacks = std::make_shared<Attacks>();
  if (!attacks) return;
  for (const auto& a : *attacks) {
    if (!a) continue;
    if (ATTACK_HEALS && ATTACK_HEALS(a)) isHealer = true;
    list_attacks->push_back(a);
  }
}

Ref<CharacterClass> CharacterClass::copy() {
  std::shared_ptr<Slots> slots;
  if (itemSlots) {
    slots = std::make_shared<Slots>();
    slots->reserve(itemSlots->size());
    // Gaps are copied as null so that the slot indexes stay the same; a member's handles are
    // matched to slots by index.
    for (const auto& s : *itemSlots) slots->push_back(s ? s->copy() : nullptr);
  }
  auto c = make<CharacterClass>(id, graphic, slots, list_attacks, cost_summon, range_max, range_min,
                                range_shape, blurb, skillTree, name, range_type, isMcguffin, isAlly,
                                isMinion, targetLogic, targetDefault);
  // These have to follow the construction, as init resets isHidden and isBig to false. isHealer
  // needs no line here because setAttacks works it out again from the shared attacks.
  c->isHidden = isHidden;
  c->isBig = isBig;
  c->isBoostable = isBoostable;
  c->showBoostBars = showBoostBars;
  return c;
}

std::string CharacterClass::toString() {
  return "Class{" + id + "}";
}

}  // namespace com::corvanta::vexil
