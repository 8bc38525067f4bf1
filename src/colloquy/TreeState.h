#pragma once

namespace colloquy {

// How one run of a tree ended.
enum class TreeState { PAUSED, TERMINATED, ERROR };

}  // namespace colloquy
