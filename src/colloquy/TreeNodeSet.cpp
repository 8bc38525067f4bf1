/*
 * Reads a set node, keeping its value as text until the variable it is written to converts it to
 * its own type.
 */
#include "colloquy/TreeNodeSet.h"

#include "colloquy/ColloquyHelper.h"
#include "colloquy/DynamicHelper.h"

namespace colloquy {

vellum::core::Ref<TreeNodeSet> TreeNodeSet::fromJSON(const nlohmann::ordered_json& json) {
  auto node = vellum::core::make<TreeNodeSet>();
  node->readCommon(json);
  node->variable = DynamicHelper::intMember(json, "variable", 0);
  node->operation = ColloquyHelper::toOperator(DynamicHelper::textMember(json, "operation"));
  // A null here becomes the text "null", which a BOOL variable stores as false.
  node->value = DynamicHelper::textMember(json, "value");
  return node;
}

}  // namespace colloquy
