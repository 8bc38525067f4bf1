#pragma once

#include <SDL.h>

#include <cstdint>

namespace displayDemo {

// One SDL key event, as a person's key press or release would make it.
inline void pushKey(uint32_t type, SDL_Keycode key, SDL_Scancode scan) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scan;
  SDL_PushEvent(&e);
}

}  // namespace displayDemo
