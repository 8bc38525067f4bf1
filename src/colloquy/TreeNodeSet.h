#pragma once

#include <cstdint>
#include <string>

#include "colloquy/ColloquyTreeNode.h"
#include "colloquy/Operator.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// A node that writes a variable and goes on at its link.
class TreeNodeSet : public ColloquyTreeNode {
 public:
  // "variable" is 0 when missing, unlike a branch's.
  static vellum::core::Ref<TreeNodeSet> fromJSON(const nlohmann::ordered_json& json);

  // The ID of the variable written.
  int32_t variable = -1;
  // Read and kept; every operation assigns the value.
  Operator operation = Operator::UNKNOWN;
  std::string value;
};

}  // namespace colloquy
