#pragma once

namespace colloquy {

// What became of a set node's write, as the host hears it.
enum class VariableState { SUCCESS, ERROR_UNSETTABLE, ERROR_UNGETTABLE };

}  // namespace colloquy
