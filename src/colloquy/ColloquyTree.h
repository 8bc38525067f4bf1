#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "colloquy/ColloquyTreeNode.h"
#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// One dialogue tree: its nodes in file order, the first being where a run starts.
class ColloquyTree : public vellum::core::Object {
 public:
  // Reads "id", "categoryId" (small d) and "displayName", then the "nodes" whose type is text,
  // set or branch (any other is dropped), each keyed by this tree's ID and its own.
  static vellum::core::Ref<ColloquyTree> fromJSON(const nlohmann::ordered_json& json);

  // The first node of `nodes` with that ID, or null. Found through an index made on the first
  // call (again when the list has grown), so a run costs the nodes it visits, not the tree.
  vellum::core::Ref<ColloquyTreeNode> findNode(int32_t id);

  int32_t ID = -1;
  int32_t categoryID = -1;
  std::string displayName;
  // Absent when the file had no "nodes" array.
  std::optional<std::vector<vellum::core::Ref<ColloquyTreeNode>>> nodes;

 private:
  std::unordered_map<int32_t, size_t> _index;
  size_t _indexed = 0;
};

}  // namespace colloquy
