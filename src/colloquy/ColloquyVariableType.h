#pragma once

namespace colloquy {

// Which store of a variable holds its value.
enum class ColloquyVariableType { FLOAT, INT, BOOL, STRING };

}  // namespace colloquy
