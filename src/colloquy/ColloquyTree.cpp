/*
 * Builds a tree's node objects from parsed JSON and finds them by ID while a run walks them. Each
 * listed element goes to the reader of its type, then gets its text key here, since a node does
 * not know the tree's ID. Lookups use an index of list positions, built when first needed.
 */
#include "colloquy/ColloquyTree.h"

#include "colloquy/ColloquyHelper.h"
#include "colloquy/DynamicHelper.h"
#include "colloquy/TreeNodeBranch.h"
#include "colloquy/TreeNodeSet.h"
#include "colloquy/TreeNodeText.h"

namespace colloquy {

using Json = nlohmann::ordered_json;
using vellum::core::Ref;

Ref<ColloquyTree> ColloquyTree::fromJSON(const Json& json) {
  auto tree = vellum::core::make<ColloquyTree>();
  tree->ID = DynamicHelper::intMember(json, "id", -1);
  tree->categoryID = DynamicHelper::intMember(json, "categoryId", -1);
  tree->displayName = DynamicHelper::textMember(json, "displayName");
  // The tree's ID must be read before this: tree 3 gives "$T3N", and its node 12 gets "$T3N12".
  const std::string treeKey = "$T" + std::to_string(tree->ID) + "N";
  tree->nodes = DynamicHelper::jsonArray(json, "nodes", [&](const Json& list) {
    std::vector<Ref<ColloquyTreeNode>> nodes;
    for (const auto& element : list) {
      Ref<ColloquyTreeNode> node;
      switch (ColloquyHelper::toTreeNodeType(DynamicHelper::textMember(element, "type"))) {
        case TreeNodeType::TEXT:
          node = TreeNodeText::fromJSON(element);
          break;
        case TreeNodeType::SET:
          node = TreeNodeSet::fromJSON(element);
          break;
        case TreeNodeType::BRANCH:
          node = TreeNodeBranch::fromJSON(element);
          break;
        default:
          // Goes on to the next element, so the null node never reaches the lines below.
          continue;
      }
      node->locFlag = treeKey + std::to_string(node->ID);
      nodes.push_back(node);
    }
    return nodes;
  });
  return tree;
}

Ref<ColloquyTreeNode> ColloquyTree::findNode(int32_t id) {
  if (!nodes) return nullptr;
  if (_indexed != nodes->size()) {
    _index.clear();
    // try_emplace keeps an entry already there, so of two nodes with ID 7 at positions 2 and 5 the
    // index holds 2.
    for (size_t i = 0; i < nodes->size(); ++i) _index.try_emplace((*nodes)[i]->ID, i);
    _indexed = nodes->size();
  }
  auto it = _index.find(id);
  return it == _index.end() ? nullptr : (*nodes)[it->second];
}

}  // namespace colloquy
