#pragma once

#include <SDL.h>

#include <cstdint>

namespace displayDemo {

// One SDL key event, as a person's key press or release would make it, with the modifier keys
// held at the time.
inline void pushKey(uint32_t type, SDL_Keycode key, SDL_Scancode scan, uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scan;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

}  // namespace displayDemo
