#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "colloquy/Colloquy.h"
#include "colloquy/ColloquyTree.h"
#include "colloquy/ColloquyTreeNode.h"
#include "colloquy/IColloquyHost.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
#include "colloquy/TreeNodeText.h"
#include "colloquy/TreeState.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"

namespace colloquy {

// The dialogue runner of a host screen: walks one tree of its project, deciding branches and
// applying set nodes itself, and stops at every other node until the host runs it on. It owns
// the project, read at construction; the host is referenced, not owned.
class Controller : public vellum::core::Object {
  VELLUM_CLASS(Controller)
 public:
  // A run that passes this many branch and set nodes without reaching another node is taken
  // for a cycle and ends in ERROR, so a bad project cannot hang its host.
  static constexpr int32_t MAX_QUIET_NODES = 10000;

  // Reads the project (null without a "project" member) and applies the variables, which are
  // required (an empty map will do). `source` names the project file in traces and errors.
  void init(IColloquyHost* host, const nlohmann::ordered_json& json,
            const vellum::core::Ref<vellum::core::DynamicMap>& variables,
            const std::string& source = {});

  // Puts the runner on the first node of the first tree of that name (among those of the
  // category, when one is given); a name no tree has restarts the current tree. Raises Error
  // when there is no tree to start or it has no nodes.
  virtual void loadTree(const std::string& treeName, const std::string& category = {},
                        const vellum::core::Ref<vellum::core::DynamicMap>& variables = nullptr);
  // The value of the variable of that displayName; null when there is none.
  virtual vellum::core::Dynamic getVariable(const std::string& name);
  // Sets the variable of that name, settable or not, or adds a custom one of the value's kind.
  virtual void setVariable(const std::string& name, const vellum::core::Dynamic& value);
  // Every entry of the map, in the map's order; a missing map is an error.
  virtual void setVariables(const vellum::core::Ref<vellum::core::DynamicMap>& variables);
  // Runs from the current node to the next node handed to the host (PAUSED) or the end of the
  // tree (TERMINATED); ERROR when the current node is not in the tree, or on a cycle of branch
  // and set nodes.
  virtual TreeState run();
  // The first node of the tree with that ID, or null.
  virtual vellum::core::Ref<ColloquyTreeNode> getNode(
      int32_t id, const vellum::core::Ref<ColloquyTree>& tree);
  // The branch's test of its variable; raises Error when the variable does not exist.
  virtual bool runBranchNode(const vellum::core::Ref<TreeNodeBranch>& node);
  virtual void runCustomNode(const vellum::core::Ref<ColloquyTreeNode>& node);
  virtual void runTextNode(const vellum::core::Ref<TreeNodeText>& node);
  // Writes the node's value when its variable is settable and tells the host either way; a
  // missing variable is skipped. Every operation assigns.
  virtual void runSetNode(const vellum::core::Ref<TreeNodeSet>& node);

  IColloquyHost* host = nullptr;
  vellum::core::Ref<Colloquy> colloquy;
  int32_t currentNode = -1;
  vellum::core::Ref<ColloquyTree> currentTree;

 protected:
  // The project, or Error when the document had none.
  Colloquy& project();

  std::string _source;
};

}  // namespace colloquy
