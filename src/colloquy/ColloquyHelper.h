#pragma once

#include <optional>
#include <string_view>

#include "colloquy/Condition.h"
#include "colloquy/Operator.h"
#include "colloquy/TreeNodeType.h"

namespace colloquy {

// The texts of a project file that name a condition, a node type or an operator. Each gives
// UNKNOWN for a text it does not hold, an absent one included, and never fails.
class ColloquyHelper {
 public:
  ColloquyHelper() = delete;

  // "==", "!=", "<", ">", ">=", "<=", exactly.
  static Condition toCondition(std::optional<std::string_view> text);
  // "branch", "text", "set" in any case; "custom" too is UNKNOWN, so such nodes are dropped.
  static TreeNodeType toTreeNodeType(std::optional<std::string_view> text);
  // "=", "+", "-", exactly.
  static Operator toOperator(std::optional<std::string_view> text);
};

}  // namespace colloquy
