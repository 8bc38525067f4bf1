#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "colloquy/TreeNodeType.h"
#include "vellum/core/Object.h"

namespace colloquy {

// One node of a dialogue tree; the node classes add what their type needs.
class ColloquyTreeNode : public vellum::core::Object {
 public:
  int32_t ID = -1;
  std::optional<TreeNodeType> type;
  // The ID of the node that follows; -1 ends the tree.
  int32_t link = -1;
  // The key of the node's text: "$T", the tree's ID, "N", the node's ID. Set by the tree.
  std::string locFlag;

 protected:
  // The members every node has: "type", "id" and "link".
  void readCommon(const nlohmann::ordered_json& json);
};

}  // namespace colloquy
