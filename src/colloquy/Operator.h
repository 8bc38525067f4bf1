#pragma once

namespace colloquy {

// What a set node does to its variable (each one assigns the node's value).
enum class Operator { SET, INCREMENT, DECREMENT, UNKNOWN };

}  // namespace colloquy
