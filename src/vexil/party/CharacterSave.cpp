/*
 * Copies a party member's state into a flat record, and empties that record again when it is done
 * with. init builds the record's own lists first and then fills them from the character, so a
 * record made without a character still has usable, empty lists. destroy drops what init built,
 * and the registration at the end gives the plain fields their names for reflection.
 */
#include "vexil/party/CharacterSave.h"

#include "vellum/core/Reflect.h"
#include "vexil/party/Character.h"
#include "vexil/party/SkillLevels.h"

namespace com::corvanta::vexil {

using vellum::core::make;

void CharacterSave::init(const vellum::core::Ref<Character>& c) {
  skillLevels = make<SkillLevels>();
  _item_handles = std::make_shared<std::vector<std::string>>();
  // Without a character the two lists above still exist, and the other fields keep whatever they
  // held, which for a fresh record means the defaults in the class.
  if (!c) return;
  _charClass = c->get_charClass();
  _handle = c->get_handle();
  _name = c->get_name();
  _xp = c->_xp;
  _level = c->get_level();
  _isHero = c->get_isHero();
  _sex = c->_sex;
  _colors = c->get_colors();
  _onField = c->get_onField();
  // The contents are copied into the record's own vector, so equipment changed on the character
  // afterwards does not alter the record.
  if (c->itemHandles) *_item_handles = *c->itemHandles;
  if (c->skillLevels) {
    skillLevels->attacks = c->skillLevels->attacks;
    skillLevels->passives = c->skillLevels->passives;
  }
  skill_points = c->skill_points;
  default_target_priority = c->default_target_priority;
  default_target_effect = c->default_target_effect;
  default_target_chance = c->default_target_chance;
  default_target_cheap = c->default_target_cheap;
  default_target_bulldog = c->default_target_bulldog;
  default_target_boss = c->default_target_boss;
}

void CharacterSave::destroy() {
  // clear empties the vector itself, so another holder of the same pointer sees it empty too. The
  // null tests let destroy run twice.
  if (_colors) _colors->clear();
  _colors = nullptr;
  if (skillLevels) skillLevels->destroy();
  skillLevels = nullptr;
  if (_item_handles) _item_handles->clear();
  _item_handles = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::CharacterSave, "com.corvanta.vexil.CharacterSave",
                    vellum::core::Object) {
  using C = com::corvanta::vexil::CharacterSave;
  // The names are plain strings and do not follow a renamed member. The colours, skill levels and
  // item handles are not registered here.
  c.field("_isHero", &C::_isHero)
      .field("_handle", &C::_handle)
      .field("_name", &C::_name)
      .field("_charClass", &C::_charClass)
      .field("_className", &C::_className)
      .field("_xp", &C::_xp)
      .field("_level", &C::_level)
      .field("_sex", &C::_sex)
      .field("_onField", &C::_onField)
      .field("skill_points", &C::skill_points)
      .field("default_target_priority", &C::default_target_priority)
      .field("default_target_effect", &C::default_target_effect)
      .field("default_target_chance", &C::default_target_chance)
      .field("default_target_cheap", &C::default_target_cheap)
      .field("default_target_bulldog", &C::default_target_bulldog)
      .field("default_target_boss", &C::default_target_boss)
      .constructor();
}
