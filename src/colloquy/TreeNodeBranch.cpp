/*
 * Reads a branch node; a missing link becomes -1, so that outcome ends the tree, and an
 * unrecognised condition becomes UNKNOWN, which sends the run to falseLink.
 */
#include "colloquy/TreeNodeBranch.h"

#include "colloquy/ColloquyHelper.h"
#include "colloquy/DynamicHelper.h"

namespace colloquy {

vellum::core::Ref<TreeNodeBranch> TreeNodeBranch::fromJSON(const nlohmann::ordered_json& json) {
  auto node = vellum::core::make<TreeNodeBranch>();
  node->readCommon(json);
  node->variable = DynamicHelper::intMember(json, "variable", -1);
  // Read by jsonVar because textMember would turn null into the text "null"; a missing value is an
  // empty text.
  node->value = vellum::core::Dynamic(DynamicHelper::jsonVar(json, "value"));
  node->condition = ColloquyHelper::toCondition(DynamicHelper::textMember(json, "condition"));
  node->trueLink = DynamicHelper::intMember(json, "trueLink", -1);
  node->falseLink = DynamicHelper::intMember(json, "falseLink", -1);
  return node;
}

}  // namespace colloquy
