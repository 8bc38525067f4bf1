/*
 * Builds a text node from its JSON object: readCommon takes the object first, then name and voice
 * are read.
 */
#include "colloquy/TreeNodeText.h"

#include "colloquy/DynamicHelper.h"

namespace colloquy {

vellum::core::Ref<TreeNodeText> TreeNodeText::fromJSON(const nlohmann::ordered_json& json) {
  auto node = vellum::core::make<TreeNodeText>();
  node->readCommon(json);
  node->name = DynamicHelper::textMember(json, "name");
  node->voice = DynamicHelper::textMember(json, "voice");
  return node;
}

}  // namespace colloquy
