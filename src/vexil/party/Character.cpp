/*
 * Keeps one party member's progress and composes its battle stats on demand. The class definition,
 * found by id in the full init or in loadFromCharacterSave, supplies the slots and the skill tree
 * that the other methods read. Learned levels sit in skillLevels at the indexes the tree gives, so
 * skillList resolves a name before a level is read or written. backupSkills sets an undo point,
 * incrementSkillLevel and setSkillLevel mark the skills as touched, and restoreSkills goes back to
 * that point while freezeSkills drops it. Points spent or given back are also reported to the
 * shared party data when it is loaded.
 */
#include "vexil/party/Character.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/OmniData.h"
#include "vexil/enums/Operator.h"
#include "vexil/enums/SpecialAbilityType.h"
#include "vexil/enums/Stat.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/CharacterSave.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/SpecialAbility.h"
#include "vexil/spells/SpecialStat.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::util::KtColor;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A null record counts as 0. The 64-bit sum keeps the additions from overflowing before the result
// is narrowed.
int32_t sumLevels(const SkillLevels* levels) {
  if (!levels) return 0;
  int64_t sum = 0;
  for (int32_t v : levels->attacks) sum += v;
  for (int32_t v : levels->passives) sum += v;
  return static_cast<int32_t>(sum);
}

// Gives "[a,b]" without spaces, and "[]" for an empty list. Callers spell out T because a lambda
// converts to the function pointer but cannot be used to deduce T from it.
template <typename T>
std::string listText(const std::vector<T>& list, std::string (*print)(const T&)) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ",";
    out += print(list[i]);
  }
  return out + "]";
}

}  // namespace

// The lists and the skill record start empty rather than null, but class_ptr stays unset, so
// get_className raises until a class is filled in.
void Character::init() {
  _colors = std::make_shared<std::vector<KtColor>>();
  itemHandles = std::make_shared<std::vector<std::string>>();
  items = std::make_shared<std::vector<Ref<Item>>>();
  skillLevels = make<SkillLevels>();
}

// The order matters: the class must be found before its slot count and tree can be read, and the
// skills must be in place before fixPoints counts them. The level is stored as given, without the
// limits of set_level.
void Character::init(const std::string& charClass, const std::string& handle,
                     const std::string& name, double xp, int32_t level, const Colors& colors,
                     bool isHero, const std::string& sex, const Ref<SkillLevels>& skills,
                     const Handles& handles, bool onField) {
  default_target_boss = true;
  default_target_chance = default_target_effect = default_target_cheap = default_target_bulldog =
      false;
  _charClass = charClass;
  _handle = handle;
  _name = name;
  _xp = xp;
  _level = level;
  _isHero = isHero;
  _sex = sex;
  // Colours are copied, so later changes to the caller's list do not reach this member.
  _colors = colors ? std::make_shared<std::vector<KtColor>>(*colors)
                   : std::make_shared<std::vector<KtColor>>();
  // A non-empty handle list stays shared with the caller, who therefore sees the padding added
  // below; an empty one is replaced by a new list and stays empty.
  itemHandles =
      handles && !handles->empty() ? handles : std::make_shared<std::vector<std::string>>();
  items = std::make_shared<std::vector<Ref<Item>>>();
  _onField = onField;
  class_ptr = PartyData::requireCharacterClass(_charClass);
  if (!class_ptr) throw Error("unknown character class (" + _charClass + ")");
  // Only the slots beyond a given handle list get a free entry, so copies and saves keep
  // one handle per slot instead of growing the list each time.
  const size_t slots = class_ptr->itemSlots ? class_ptr->itemSlots->size() : 0;
  // With 4 slots and 2 given handles, rounds 2 and 3 each add "", while items gets 4 nulls in any
  // case. Handles beyond the slot count are left in place.
  for (size_t i = 0; i < slots; ++i) {
    if (i >= itemHandles->size()) itemHandles->push_back("");
    items->push_back(nullptr);
  }
  // The levels are copied into a record of this member's own, so points spent here do not change
  // the member the skills came from. Without given skills, the class's tree sets the starting
  // levels.
  skillLevels = make<SkillLevels>();
  if (skills) {
    skillLevels->attacks = skills->attacks;
    skillLevels->passives = skills->passives;
  } else if (class_ptr->skillTree) {
    skillLevels->initializeToTree(*class_ptr->skillTree);
  }
  fixPoints();
  updateBonusStats();
}

Ref<CharacterClass> Character::requireClass() {
  return Ref<CharacterClass>(class_ptr);
}

std::string Character::get_className() {
  return requireClass()->name;
}

std::string Character::get_charClassStr() {
  return _charClass + (_isHero ? "_hero" : "_generic");
}

int32_t Character::get_xp() {
  return vellum::core::Num::heldInt(_xp);
}

// Works the flag out again on each call, because init and loadFromCharacterSave write _level
// directly and leave the stored flag as it was.
bool Character::get_at_level_cap() {
  _at_level_cap = _level >= MAX_LEVEL_CAP;
  return _at_level_cap;
}

// Keeps the level within 1 to 60: 0 or -3 stores 1, and 75 stores 60. As the argument comes back
// unchanged, read get_level to learn what was stored.
int32_t Character::set_level(int32_t v) {
  if (v < MAX_LEVEL_CAP) {
    // Level 0 would make a hero of 0 health who dies as he is summoned.
    _level = std::max(v, 1);
    _at_level_cap = false;
  } else {
    _level = MAX_LEVEL_CAP;
    _at_level_cap = true;
  }
  return v;
}

Character::Colors Character::set_colors(const Colors& colors) {
  return _colors = colors;
}

// Callers may change the result without touching this member. A null list comes back as an empty
// one, which lets showColors loop over it without a check.
Character::Colors Character::get_colors() {
  return _colors ? std::make_shared<std::vector<KtColor>>(*_colors)
                 : std::make_shared<std::vector<KtColor>>();
}

// Level 5 with skills at 1 and 2 leaves 2 points. Level 3 with 4 learned levels would give -1 and
// is held at 0.
void Character::fixPoints() {
  skill_points = std::max(0, _level - sumLevels(skillLevels.get()));
}

// Free slots and items without stats add nothing; without an items list the zeroed block is
// returned as it is.
Ref<DefenderStats> Character::getEquipBonus() {
  auto sum = make<DefenderStats>(true);
  auto index = OmniData::OMNI ? OmniData::OMNI->itemIndex : nullptr;
  if (!items) return sum;
  for (const auto& item : *items) {
    if (!item) continue;
    auto bonus = Ref<ItemIndex>(index)->getItemStats(item);
    if (!bonus) continue;
    sum->add(bonus);
    // The bonus block is given up only after its values went into sum, the separate block the
    // caller receives.
    bonus->destroy();
  }
  return sum;
}

// Walks the tree's passives rather than the learned levels, because the tree knows which stat each
// one raises and at which index its level is kept.
Ref<DefenderStats> Character::getSkillBonus() {
  auto sum = make<DefenderStats>(true);
  auto tree = requireClass()->skillTree;
  if (!tree || !tree->passives || !skillLevels) return sum;
  const auto& learned = skillLevels->passives;
  for (const auto& s : *tree->passives) {
    if (!s) continue;
    // The learned list can be shorter than the tree, as it grows only when a level is set; a
    // passive beyond its end counts as not learned.
    if (s->index < 0 || static_cast<size_t>(s->index) >= learned.size()) continue;
    const int32_t lv = learned[s->index];
    if (lv < 1) continue;
    if (s->GetInfo("type") != Skill::STAT_BOOST) continue;
    const std::string stat = enums::Stat::_new(s->GetInfo("stat"));
    const double amount = vellum::core::Num::parseFloat(s->GetLevelStat(lv, "amount"));
    // Adds to what is already there, so two passives giving 3 and 2 to the same stat give 5.
    sum->set(stat, amount + sum->get(stat));
  }
  return sum;
}

Ref<DefenderStats> Character::getStats(bool withSkills, bool withEquip, int32_t boostLevel,
                                       bool withSpecials) {
  auto table = Ref<OmniData>(OmniData::OMNI)->level_up_table;
  Ref<DefenderStats> base = Ref<LevelUpTable>(table)->getStats(_charClass, get_level());
  if (!base) throw vellum::core::NullReferenceError();
  std::map<std::string, double> boosts;
  const bool boosted = boostLevel > 0;
  // The factors are read only for a level above 0, so the default of -1 means no boost.
  if (boosted) boosts = table->getBoostStats(_charClass, boostLevel);
  if (withSkills) base->add(getSkillBonus());
  if (withSpecials && items) {
    for (const auto& item : *items) {
      if (!item || !item->specials) continue;
      for (const auto& special : *item->specials) {
        if (!special || special->type != enums::SpecialAbilityType::STAT) continue;
        auto stat = vellum::core::cast<SpecialStat>(special);
        if (!stat) continue;
        // Each special works on the value left by the one before it, so the order of the items can
        // matter when their operators differ.
        base->set(stat->stat,
                  enums::Operator::doMath(base->get(stat->stat), stat->amount, stat->op));
      }
    }
  }
  if (withEquip) base->add(getEquipBonus());
  // Stats without a factor in the map keep their value.
  if (boosted)
    for (const auto& [k, factor] : boosts) base->set(k, base->get(k) * factor);
  // Comes after the factors so that no boost multiplies the member's own experience.
  base->xp = base->xp + _xp;
  return base;
}

void Character::setCoolingDown(bool cooling, bool untilCleared) {
  cooling_down = cooling;
  cooldown_time = 0;
  // A time of -1 marks a cool-down without a timer: updateCoolDown returns 0 at once and leaves
  // the flag alone, so passing time does not end it. A later call here with untilCleared false
  // does.
  if (untilCleared)
    cooldown_time = -1;
  else
    cooling_down = false;
}

double Character::updateCoolDown(double elapsed) {
  if (cooldown_time == -1) return 0;
  if (cooldown_time <= 0) {
    cooldown_time += elapsed;
    if (cooldown_time >= 0) {
      cooldown_time = 0;
      cooling_down = false;
    }
  }
  return cooldown_time;
}

// The pointer leads into the current skillLevels, so it must not be kept past a call that replaces
// that record, such as loadFromCharacterSave. A non-null result means the index is at least 0, but
// it may still lie past the end of the list: readers take that as level 0, and writers grow the
// list first.
std::vector<int32_t>* Character::skillList(const std::string& list, const std::string& skill,
                                           int32_t& index) {
  auto tree = requireClass()->skillTree;
  if (!tree || !skillLevels) return nullptr;
  if (list == "attack") {
    index = tree->getAttackIndex(skill);
    return index < 0 ? nullptr : &skillLevels->attacks;
  }
  if (list == "passive") {
    index = tree->getPassiveIndex(skill);
    return index < 0 ? nullptr : &skillLevels->passives;
  }
  return nullptr;
}

int32_t Character::getSkillLevel(const std::string& list, const std::string& skill) {
  int32_t i = -1;
  auto levels = skillList(list, skill, i);
  if (!levels || static_cast<size_t>(i) >= levels->size()) return 0;
  return (*levels)[i];
}

void Character::incrementSkillLevel(const std::string& list, const std::string& skill) {
  int32_t i = -1;
  if (auto levels = skillList(list, skill, i)) {
    // A list of 2 levels and index 4 grows to 5 entries, the new ones at 0, before the level is
    // raised.
    if (static_cast<size_t>(i) >= levels->size()) levels->resize(i + 1, 0);
    (*levels)[i] += 1;
  }
  // The member's points, the party's count and skillPointsSpent move together. restoreSkills
  // relies on the last of these to give the party back the right amount.
  skill_points -= 1;
  if (OmniData::OMNI && OmniData::OMNI->party_data) OmniData::OMNI->party_data->spendPoints(1);
  skillPointsSpent += 1;
  skillsTouched = true;
}

// Writes the level as given, with no check against the skill's maximum and no points charged. It
// still marks the skills as touched, so restoreSkills undoes it.
void Character::setSkillLevel(const std::string& list, const std::string& skill, int32_t level) {
  int32_t i = -1;
  if (auto levels = skillList(list, skill, i)) {
    if (static_cast<size_t>(i) >= levels->size()) levels->resize(i + 1, 0);
    (*levels)[i] = level;
  }
  skillsTouched = true;
}

void Character::respecSkills() {
  auto cls = requireClass();
  if (cls->isMcguffin) {
    // Attack levels 0, 1 and 3 become 0, 1 and 1: what was learned stays learned at its first
    // level, and what was not stays at 0.
    for (int32_t& v : skillLevels->attacks)
      if (v >= 2) v = 1;
  } else if (cls->skillTree) {
    skillLevels->initializeToTree(*cls->skillTree);
  }
  // Counted from the level alone, unlike fixPoints: a member at level 10 gets 9 points.
  skill_points = get_level() - 1;
  updateBonusStats();
}

// Copies both lists by value, so later changes to the learned levels leave the undo point as it
// was. A second call replaces the first undo point.
void Character::backupSkills() {
  skillLevels->attacks_old = std::make_shared<std::vector<int32_t>>(skillLevels->attacks);
  skillLevels->passives_old = std::make_shared<std::vector<int32_t>>(skillLevels->passives);
  skillsBackedUp = true;
  skillsTouched = false;
  // Starting again from 0 makes a later restore give back only the points spent since this backup.
  skillPointsSpent = 0;
  skill_points_old = skill_points;
  level_old = get_level();
}

// Makes the present skills final: with the undo copies gone, restoreSkills leaves the levels
// alone. The old points and level are set to the present ones as well.
void Character::freezeSkills() {
  skillLevels->attacks_old = nullptr;
  skillLevels->passives_old = nullptr;
  skillsTouched = false;
  skillsBackedUp = false;
  skillPointsSpent = 0;
  skill_points_old = skill_points;
  level_old = get_level();
}

void Character::restoreSkills() {
  // Without undo copies (no backup was taken) there is nothing to go back to.
  if (skillsBackedUp && skillsTouched && skillLevels->attacks_old && skillLevels->passives_old) {
    skillLevels->attacks = *skillLevels->attacks_old;
    skillLevels->passives = *skillLevels->passives_old;
    skill_points = skill_points_old;
    set_level(level_old);
    // A negative amount gives points back, so 3 spent points become spendPoints(-3). This has to
    // run before skillPointsSpent is cleared below.
    if (OmniData::OMNI && OmniData::OMNI->party_data)
      OmniData::OMNI->party_data->spendPoints(-skillPointsSpent);
  }
  skillPointsSpent = 0;
  skillsBackedUp = true;
  skillsTouched = false;
  updateBonusStats();
}

// Colours, handles and levels are copied, so later play does not change the save. The level is
// taken as saved, without going through set_level.
void Character::loadFromCharacterSave(const Ref<CharacterSave>& save) {
  if (save) {
    _charClass = save->_charClass;
    _handle = save->_handle;
    _name = save->_name;
    _xp = save->_xp;
    _level = save->_level;
    _isHero = save->_isHero;
    _sex = save->_sex;
    _onField = save->_onField;
    _colors = save->_colors ? std::make_shared<std::vector<KtColor>>(*save->_colors)
                            : std::make_shared<std::vector<KtColor>>();
    itemHandles = save->_item_handles
                      ? std::make_shared<std::vector<std::string>>(*save->_item_handles)
                      : std::make_shared<std::vector<std::string>>();
    default_target_priority = save->default_target_priority;
    default_target_effect = save->default_target_effect;
    default_target_chance = save->default_target_chance;
    default_target_cheap = save->default_target_cheap;
    default_target_bulldog = save->default_target_bulldog;
    default_target_boss = save->default_target_boss;
  }
  // A new record also leaves behind any undo copies the old one held, as they belong to the skills
  // from before the load.
  skillLevels = make<SkillLevels>();
  if (save) {
    if (save->skillLevels) {
      skillLevels->attacks = save->skillLevels->attacks;
      skillLevels->passives = save->skillLevels->passives;
    }
    skill_points = save->skill_points;
    const int32_t sum = sumLevels(skillLevels.get());
    // Raises the points when the save accounts for fewer than one per level. At level 10 with 4
    // learned levels, 3 saved points become 6, while 8 saved points stay 8.
    if (sum + skill_points < _level) skill_points = _level - sum;
  }
  // The loop does not stop at a match, so the last class with that id wins. Without a match
  // class_ptr keeps its former value.
  if (OmniData::OMNI && OmniData::OMNI->list_classes)
    for (const auto& c : *OmniData::OMNI->list_classes)
      if (c && c->id == _charClass) class_ptr = c;
  updateBonusStats();
}

std::string Character::showColors() {
  std::string out;
  auto colors = get_colors();
  for (const KtColor& c : *colors) {
    char buf[16];
    // Each entry takes 11 characters and the closing zero, which fits the buffer. Leading zeros
    // are kept, so the value 255 prints as 0x000000FF.
    std::snprintf(buf, sizeof buf, "0x%08" PRIX32 ",", static_cast<uint32_t>(c));
    out += buf;
  }
  return out;
}

// Slots are tried in class order, and the index returned is also the one to use in itemHandles.
int32_t Character::getItemSlot(enums::ItemClass itemClass, const std::string& type,
                               std::optional<bool> free) {
  auto slots = requireClass()->itemSlots;
  if (!slots) return -1;
  for (size_t i = 0; i < slots->size(); ++i) {
    const auto& slot = (*slots)[i];
    if (!slot || slot->itemClass != itemClass || slot->type != type) continue;
    if (!free) return static_cast<int32_t>(i);
    // A slot past the end of the handle list, or any slot when there is no list, counts as free.
    const bool taken = itemHandles && i < itemHandles->size() && !(*itemHandles)[i].empty();
    // free and taken are opposites, so a slot qualifies when they differ: free true accepts taken
    // false, and free false accepts taken true.
    if (*free != taken) return static_cast<int32_t>(i);
  }
  return -1;
}

Ref<Character> Character::copy() {
  // The handles are cloned because init keeps the list it is given; without this, a change to one
  // member's handles would show in the other. Colours and skill levels need no extra clone, since
  // init copies those.
  auto handles = itemHandles ? std::make_shared<std::vector<std::string>>(*itemHandles) : nullptr;
  auto c = make<Character>(_charClass, _handle, _name, _xp, _level, get_colors(), _isHero, _sex,
                           skillLevels, handles, _onField);
  c->items = std::make_shared<std::vector<Ref<Item>>>();
  if (items)
    for (const auto& item : *items)
      if (item) c->items->push_back(item->copy());
  return c;
}

// A missing list prints as null, and so does a free slot within items; a free handle prints as
// nothing between its commas.
std::string Character::toString() {
  std::string handles =
      itemHandles ? listText<std::string>(*itemHandles, [](const std::string& s) { return s; })
                  : "null";
  std::string worn =
      items
          ? listText<Ref<Item>>(
                *items, [](const Ref<Item>& i) { return i ? i->toString() : std::string("null"); })
          : "null";
  return "Character{class=" + _charClass + " handle=" + _handle +
         " level=" + std::to_string(_level) + " onField=" + (_onField ? "true" : "false") +
         " xp=" + Conventions::print(_xp) + " hero=" + (_isHero ? "true" : "false") +
         " colors = " + showColors() + " itemHandles=" + handles + " items=" + worn + "}";
}

// The limit applies only to a class marked isMcguffin that has a tree; in the other cases
// skill_points comes back as it is, even when 0 or less.
int32_t Character::get_spendablePoints() {
  // A member whose class was not set yet is looked up by its id, and an unknown id simply means no
  // limit.
  const auto& cls = class_ptr ? class_ptr : PartyData::getCharacterClass(_charClass);
  if (skill_points <= 0 || !cls || !cls->isMcguffin || !cls->skillTree) return skill_points;
  const auto& tree = cls->skillTree;
  int32_t room = 0;
  for (const auto* list : {tree->attacks.get(), tree->passives.get()}) {
    if (!list) continue;
    for (const auto& skill : *list) {
      if (!skill) continue;
      const std::string name = skill->name ? *skill->name : std::string();
      const int32_t level = tree->GetSkillLevel(name, skillLevels.get());
      // A spell not learned yet is locked to points.
      if (skill->GetInfo("type") == "spell" && level == 0) continue;
      // A skill whose requirements are not met at this level adds no room, though it may do so
      // after other skills rise.
      if (!tree->CheckForReqs(name, _level, skillLevels.get())) continue;
      // A skill at level 3 of 5 adds 2. One above its maximum adds 0 rather than taking room away
      // from the others.
      room += std::max(0, skill->maxLevel - level);
    }
  }
  // With 8 points and room for 5 the answer is 5; skill_points itself is not changed.
  return std::min(skill_points, room);
}

}  // namespace com::corvanta::vexil

// The names are strings, so renaming a C++ member does not rename its entry. The entry for _level
// is paired with set_level, while _xp and _charClass are plain fields. Colours, handles, items,
// the skill record and the class reference are not registered.
VELLUM_DEFINE_CLASS(com::corvanta::vexil::Character, "com.corvanta.vexil.Character",
                    vellum::core::Object) {
  using C = com::corvanta::vexil::Character;
  c.field("_isHero", &C::_isHero)
      .property("_handle", &C::_handle, &C::set_handle)
      .property("_name", &C::_name, &C::set_name)
      .field("_charClass", &C::_charClass)
      .field("_xp", &C::_xp)
      .property("_level", &C::_level, &C::set_level)
      .field("_sex", &C::_sex)
      .field("isHidden", &C::isHidden)
      .property("_absent", &C::_absent, &C::set_absent)
      .property("_onField", &C::_onField, &C::set_onField)
      .field("skill_points", &C::skill_points)
      .field("skill_points_old", &C::skill_points_old)
      .field("level_old", &C::level_old)
      .field("skillsBackedUp", &C::skillsBackedUp)
      .field("skillsTouched", &C::skillsTouched)
      .field("skillPointsSpent", &C::skillPointsSpent)
      .field("cooling_down", &C::cooling_down)
      .field("cooldown_time", &C::cooldown_time)
      .field("default_target_priority", &C::default_target_priority)
      .field("default_target_chance", &C::default_target_chance)
      .field("default_target_effect", &C::default_target_effect)
      .field("default_target_cheap", &C::default_target_cheap)
      .field("default_target_bulldog", &C::default_target_bulldog)
      .field("default_target_boss", &C::default_target_boss)
      .field("_at_level_cap", &C::_at_level_cap)
      .constructor();
}
