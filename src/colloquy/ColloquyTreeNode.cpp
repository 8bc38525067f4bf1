/*
 * Reads the members shared by the node classes, with -1 for a missing link, which a run takes as
 * the end of the tree.
 */
#include "colloquy/ColloquyTreeNode.h"

#include "colloquy/ColloquyHelper.h"
#include "colloquy/DynamicHelper.h"

namespace colloquy {

void ColloquyTreeNode::readCommon(const nlohmann::ordered_json& json) {
  type = ColloquyHelper::toTreeNodeType(DynamicHelper::textMember(json, "type"));
  ID = DynamicHelper::intMember(json, "id", -1);
  link = DynamicHelper::intMember(json, "link", -1);
}

}  // namespace colloquy
