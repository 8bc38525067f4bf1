/*
 * Turns the data of one story hero into a live party character, and prints that data as text.
 * makeCharacter resolves the class first, builds the character, then applies skills and points to
 * it. It leaves the entry unchanged and does not add the character to the party, which is up to
 * the caller.
 */
#include "vexil/party/HeroEntry.h"

#include "vellum/core/Error.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/Conventions.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/util/StructStringStringInt.h"

namespace com::corvanta::vexil {

namespace {

// Tells an absent list from an empty one: null gives "null", a list without entries "[]". A null
// entry keeps its place, so a list of one entry printing as x and one null prints "[x,null]".
template <typename T>
std::string listText(const std::shared_ptr<std::vector<vellum::core::Ref<T>>>& list) {
  if (!list) return "null";
  std::string out = "[";
  for (size_t i = 0; i < list->size(); ++i) {
    if (i) out += ",";
    out += (*list)[i] ? (*list)[i]->toString() : std::string("null");
  }
  return out + "]";
}

}  // namespace

void HeroEntry::init() {}

// The class is looked up before anything is built, because its default sex goes into the
// constructor; a hero without a class id is looked up as "" and named that way in the error. Each
// call makes a new character with a colour list of its own.
vellum::core::Ref<Character> HeroEntry::makeCharacter() const {
  const std::string classId = _class.value_or("");
  auto cls = PartyData::getCharacterClass(classId);
  if (!cls) throw vellum::core::Error("unknown character class (" + classId + ")");
  auto hero = vellum::core::make<Character>(
      classId, handle.value_or(""), name.value_or(""), xp, level,
      std::make_shared<std::vector<kite::util::KtColor>>(), true, cls->default_sex.value_or("male"),
      nullptr, nullptr, false);
  if (skills)
    for (const auto& skill : *skills)
      if (skill) hero->setSkillLevel(skill->type.value_or(""), skill->id.value_or(""), skill->level);
  // Only -1 asks for the computed count. Any other value is set as it stands, so 0 means a hero
  // who joins with no points to spend.
  if (points == -1)
    hero->fixPoints();
  else
    hero->skill_points = points;
  return hero;
}

void HeroEntry::destroy() {
  if (skills) skills->clear();
  if (equipment) equipment->clear();
  skills = nullptr;
  equipment = nullptr;
}

std::string HeroEntry::toString() {
  return "HeroEntry{handle:" + Conventions::print(handle) + ", name:" + Conventions::print(name) +
         ", class:" + Conventions::print(_class) + ", lvl:" + Conventions::print(level) +
         ", xp:" + Conventions::print(xp) + ", bio:" + Conventions::print(bio) +
         ", skills: " + listText(skills) + ", points: " + Conventions::print(points) +
         ", equip:" + listText(equipment) + "}";
}

}  // namespace com::corvanta::vexil
