#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/util/IDestroyable.h"

namespace com::corvanta::vexil {

class Character;
class SkillEntry;
class StructStringStringInt;

// The definition of one story hero: who it is, its class, the level and experience it joins
// with, its biography, starting skills and points, and starting equipment.
class HeroEntry : public vellum::core::Object, public IDestroyable {
 public:
  using Text = std::optional<std::string>;
  using Skills = std::vector<vellum::core::Ref<SkillEntry>>;
  using Equipment = std::vector<vellum::core::Ref<StructStringStringInt>>;

  void init();

  Text handle;
  Text name;
  Text _class;
  int32_t level = 0;
  double xp = 0;
  Text bio;
  std::shared_ptr<Skills> skills;
  // -1: the character computes its own points.
  int32_t points = 0;
  // Null when the data gives no equipment at all, apart from an empty list.
  std::shared_ptr<Equipment> equipment;

  // The party character this hero joins as: class, handle, name, experience and level, the
  // listed skill levels, then its points (its own count when `points` is -1). Throws for a class
  // the data does not hold. Every road that adds a story hero goes through here, so a hero
  // never joins without the skills (for the keeper: the spells) the data gives it.
  vellum::core::Ref<Character> makeCharacter() const;

  void destroy() override;
  // "HeroEntry{handle:h, name:n, class:c, lvl:1, xp:0, bio:b, skills: [..], points: 3,
  // equip:[..]}"; absent texts and lists as null.
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
