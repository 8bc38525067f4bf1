#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

class SkillTree;

// What one character has learned: a level per attack slot and per passive of its class's
// tree (0: not learned), and the copies kept while changes can be undone.
class SkillLevels : public vellum::core::Object, public kite::util::IKtDestroyable {
 public:
  using Levels = std::vector<int32_t>;

  void init();

  Levels attacks;
  Levels passives;
  std::shared_ptr<Levels> attacks_old;
  std::shared_ptr<Levels> passives_old;

  void destroy() override;
  // Appends the integers of the fields "attacks" and "passives" when present.
  virtual void fromObject(const vellum::core::Dynamic& object);
  // The starting levels: the first attack at 1 unless it stands for a spell, all else 0.
  virtual void initializeToTree(const SkillTree& tree);
};

}  // namespace com::corvanta::vexil
