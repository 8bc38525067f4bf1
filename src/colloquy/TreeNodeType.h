#pragma once

namespace colloquy {

// The kind of a dialogue node, from its "type".
enum class TreeNodeType { BRANCH, SET, TEXT, CUSTOM, UNKNOWN };

}  // namespace colloquy
