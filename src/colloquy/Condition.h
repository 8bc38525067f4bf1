#pragma once

namespace colloquy {

// How a branch node compares a variable with its value.
enum class Condition { EQUAL, NOT_EQUAL, LESS_THAN, GREATER_THAN, LESS_THAN_EQUAL, GREATER_THAN_EQUAL, UNKNOWN };

}  // namespace colloquy
