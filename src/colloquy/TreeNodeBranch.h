#pragma once

#include <cstdint>

#include "colloquy/ColloquyTreeNode.h"
#include "colloquy/Condition.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// A node that tests a variable and goes on at one of two links.
class TreeNodeBranch : public ColloquyTreeNode {
 public:
  // "variable" is -1 when missing; "value" keeps its text (null stays null).
  static vellum::core::Ref<TreeNodeBranch> fromJSON(const nlohmann::ordered_json& json);

  // The ID of the variable tested.
  int32_t variable = -1;
  vellum::core::Dynamic value;
  Condition condition = Condition::UNKNOWN;
  int32_t trueLink = -1;
  int32_t falseLink = -1;
};

}  // namespace colloquy
