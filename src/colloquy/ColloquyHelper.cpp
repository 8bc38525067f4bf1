/*
 * Maps the words and signs of a project file to the enums for conditions, node types and
 * operators; absent or unlisted text becomes UNKNOWN instead of an error, so callers must handle
 * that value.
 */
#include "colloquy/ColloquyHelper.h"

#include <string>

#include "vellum/core/Ascii.h"

namespace colloquy {

Condition ColloquyHelper::toCondition(std::optional<std::string_view> text) {
  if (!text) return Condition::UNKNOWN;
  // Matched exactly, so a single "=" or a sign with a space around it is UNKNOWN.
  if (*text == "==") return Condition::EQUAL;
  if (*text == "!=") return Condition::NOT_EQUAL;
  if (*text == "<") return Condition::LESS_THAN;
  if (*text == ">") return Condition::GREATER_THAN;
  if (*text == ">=") return Condition::GREATER_THAN_EQUAL;
  if (*text == "<=") return Condition::LESS_THAN_EQUAL;
  return Condition::UNKNOWN;
}

TreeNodeType ColloquyHelper::toTreeNodeType(std::optional<std::string_view> text) {
  if (!text) return TreeNodeType::UNKNOWN;
  // Case is ignored only for node types: "Branch" and "BRANCH" both give BRANCH.
  std::string lower = vellum::core::Ascii::lower(*text);
  if (lower == "branch") return TreeNodeType::BRANCH;
  if (lower == "text") return TreeNodeType::TEXT;
  if (lower == "set") return TreeNodeType::SET;
  return TreeNodeType::UNKNOWN;
}

Operator ColloquyHelper::toOperator(std::optional<std::string_view> text) {
  if (!text) return Operator::UNKNOWN;
  // Here "=" assigns, while "==" belongs to toCondition and is UNKNOWN.
  if (*text == "=") return Operator::SET;
  if (*text == "+") return Operator::INCREMENT;
  if (*text == "-") return Operator::DECREMENT;
  return Operator::UNKNOWN;
}

}  // namespace colloquy
