#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"

namespace com::corvanta::vexil {

class Skill;
class UI_SkillOrb;

// The skills menu's record of one orb: its skill, the hero's level in it when the tree was
// built, its widget and rectangle, whether it may take points, and the orbs joined to it.
class OrbNode : public vellum::core::Object {
 public:
  void init() {}

  vellum::core::Ref<Skill> skill;
  int32_t lvl = 0;
  vellum::core::Ref<UI_SkillOrb> btn;
  vellum::geom::Rectangle bounds;
  bool unlocked = false;
  std::vector<vellum::core::Ref<OrbNode>> children;
};

}  // namespace com::corvanta::vexil
