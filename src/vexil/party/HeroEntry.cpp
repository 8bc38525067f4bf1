#include "vexil/party/HeroEntry.h"

#include "vexil/util/Conventions.h"
#include "vexil/party/SkillEntry.h"
#include "vexil/util/StructStringStringInt.h"

namespace com::corvanta::vexil {

namespace {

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
