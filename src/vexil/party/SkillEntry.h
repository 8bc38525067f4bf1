#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"

namespace com::corvanta::vexil {

// One starting skill of a story hero: the tree list ("attack" or "passive"), the skill's
// name and the level the hero starts with.
class SkillEntry : public vellum::core::Object {
 public:
  // Note the order: the type comes before the id.
  void init(std::optional<std::string> type = std::nullopt,
            std::optional<std::string> id = std::nullopt, int32_t level = 0);

  std::optional<std::string> type;
  std::optional<std::string> id;
  int32_t level = 0;

  // "{type:attack, id:slash, level:1}"
  std::string toString() override;
};

}  // namespace com::corvanta::vexil
