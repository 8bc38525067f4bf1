#pragma once

#include <string>

#include "colloquy/ColloquyTreeNode.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// A node the host shows; the run waits there until the host runs it on.
class TreeNodeText : public ColloquyTreeNode {
 public:
  static vellum::core::Ref<TreeNodeText> fromJSON(const nlohmann::ordered_json& json);

  std::string name;
  std::string voice;
};

}  // namespace colloquy
