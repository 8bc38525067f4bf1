/*
 * Walks a dialogue tree node by node on behalf of a host. init reads the project and writes the
 * starting variables, loadTree picks a tree and its first node, and each run then advances until a
 * node has been handed to the host or the walk ends. Branch and set nodes are settled inside run
 * against the project's variables, which loadTree does not reset. currentTree and currentNode hold
 * the position from which the next run resumes.
 */
#include "colloquy/Controller.h"

#include <memory>

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace colloquy {

using vellum::core::Dynamic;
using vellum::core::DynamicMap;
using vellum::core::Error;
using vellum::core::Ref;

void Controller::init(IColloquyHost* host_, const nlohmann::ordered_json& json,
                      const Ref<DynamicMap>& variables, const std::string& source) {
  // Drops the position in any earlier project, so a run before loadTree finds -1 and gives
  // TERMINATED.
  currentNode = -1;
  currentTree = nullptr;
  host = host_;
  _source = source;
  colloquy = Colloquy::fromJSON(json, source);
  // Comes last because each entry is written through project(), which needs colloquy and _source.
  // Without a project, an entry raises the error here, while an empty map lets it wait until
  // loadTree.
  setVariables(variables);
}

Colloquy& Controller::project() {
  if (!colloquy) {
    throw Error((_source.empty() ? std::string("the dialogue document") : _source) +
                " has no \"project\"");
  }
  return *colloquy;
}

void Controller::loadTree(const std::string& treeName, const std::string& category,
                          const Ref<DynamicMap>& variables) {
  Colloquy& p = project();
  bool filtered = !category.empty();
  int32_t categoryIndex = -1;
  if (filtered && p.treeCategories) {
    // Trees know a category by its position in this list: of "town" and "cave", "cave" gives 1 and
    // keeps the trees whose categoryID is 1. A null name holds a position but matches nothing.
    const auto& names = *p.treeCategories;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] && *names[i] == category) {
        categoryIndex = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (p.trees) {
    for (const auto& tree : *p.trees) {
      if (filtered && tree->categoryID != categoryIndex) continue;
      if (tree->displayName == treeName) {
        currentTree = tree;
        break;
      }
    }
  }
  if (!currentTree) throw Error("no dialogue tree \"" + treeName + "\" to start");
  if (!currentTree->nodes || currentTree->nodes->empty())
    throw Error("the dialogue tree \"" + currentTree->displayName + "\" has no nodes");
  currentNode = currentTree->nodes->front()->ID;
  // Written after the checks above, so a start that they refuse changes no variable.
  if (variables) setVariables(variables);
}

Dynamic Controller::getVariable(const std::string& name) {
  auto variable = project().getVariable(-1, name);
  return variable ? variable->get_value() : Dynamic();
}

void Controller::setVariable(const std::string& name, const Dynamic& value) {
  project().setVariable(-1, name, value);
}

void Controller::setVariables(const Ref<DynamicMap>& variables) {
  // A copy of the entries: a setter may be overridden to change the map it is given.
  auto entries = variables->entries();
  for (const auto& [name, value] : entries) setVariable(name, value);
}

// With text node 1 linked to set node 2 linked to text node 3, the first call shows 1 and leaves
// currentNode at 2; the second applies 2 and shows 3. If 3 links to -1, that call still gives
// PAUSED and the third gives TERMINATED.
TreeState Controller::run() {
  int32_t quiet = 0;
  while (true) {
    if (currentNode == -1) return TreeState::TERMINATED;
    Ref<ColloquyTreeNode> node = getNode(currentNode, currentTree);
    if (!node) return TreeState::ERROR;
    TreeNodeType type = node->type.value_or(TreeNodeType::UNKNOWN);
    // A node whose class does not match its type is shown as a custom node.
    auto branch = type == TreeNodeType::BRANCH ? std::dynamic_pointer_cast<TreeNodeBranch>(node)
                                               : nullptr;
    auto set = type == TreeNodeType::SET ? std::dynamic_pointer_cast<TreeNodeSet>(node) : nullptr;
    if (branch || set) {
      // Tested before the node is run, so 10000 such nodes are worked through and the next one
      // ends the call. The count starts anew with each call.
      if (quiet == MAX_QUIET_NODES) return TreeState::ERROR;
      ++quiet;
    }
    if (branch) {
      // A branch leaves by one of these two; its common link is not followed. If the test raises
      // an error, currentNode still names the branch.
      currentNode = runBranchNode(branch) ? branch->trueLink : branch->falseLink;
      continue;
    }
    if (set) {
      runSetNode(set);
      currentNode = set->link;
      continue;
    }
    auto text = type == TreeNodeType::TEXT ? std::dynamic_pointer_cast<TreeNodeText>(node)
                                           : nullptr;
    if (text) {
      runTextNode(text);
    } else {
      runCustomNode(node);
    }
    currentNode = node->link;
    return TreeState::PAUSED;
  }
}

Ref<ColloquyTreeNode> Controller::getNode(int32_t id, const Ref<ColloquyTree>& tree) {
  return tree ? tree->findNode(id) : nullptr;
}

bool Controller::runBranchNode(const Ref<TreeNodeBranch>& node) {
  auto variable = project().getVariable(node->variable);
  if (!variable) {
    throw Error("dialogue node " + node->locFlag + " tests variable " +
                std::to_string(node->variable) + ", which does not exist");
  }
  return variable->test(node->value, node->condition);
}

void Controller::runCustomNode(const Ref<ColloquyTreeNode>& node) {
  if (host) host->showCustomNode(node);
}

void Controller::runTextNode(const Ref<TreeNodeText>& node) {
  if (host) host->showTextNode(node);
}

void Controller::runSetNode(const Ref<TreeNodeSet>& node) {
  auto variable = project().getVariable(node->variable);
  if (!variable) return;
  VariableState state = VariableState::ERROR_UNSETTABLE;
  if (variable->settable) {
    variable->set_value(Dynamic(node->value));
    state = VariableState::SUCCESS;
  }
  // Read back after the write, so the host sees the converted value: the text "3.7" set on an INT
  // variable arrives as 3. A refused write is reported too, with the value unchanged.
  if (host) host->onSetVariable(state, variable->displayName, variable->get_value());
}

}  // namespace colloquy

VELLUM_DEFINE_CLASS(colloquy::Controller, "colloquy.Controller", vellum::core::Object) {
  c.constructor();
}
