#pragma once

#include <string>

#include "colloquy/ColloquyTreeNode.h"
#include "colloquy/TreeNodeText.h"
#include "colloquy/VariableState.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// The screen a dialogue runner shows its nodes on. The runner calls it before moving on, so
// while a node shows the runner still names it.
class IColloquyHost {
 public:
  virtual ~IColloquyHost() = default;

  virtual void showTextNode(const vellum::core::Ref<TreeNodeText>& node) = 0;
  // A node that is neither branch, set nor text.
  virtual void showCustomNode(const vellum::core::Ref<ColloquyTreeNode>& node) = 0;
  // A set node's outcome on an existing variable, with the variable's value after it.
  virtual void onSetVariable(VariableState state, const std::string& displayName,
                             const vellum::core::Dynamic& value) = 0;
};

}  // namespace colloquy
