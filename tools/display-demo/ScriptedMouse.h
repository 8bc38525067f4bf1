#pragma once

#include <cstdint>

#include <SDL.h>

namespace displayDemo {

// Pushes one SDL mouse event as a person's mouse would make it: a motion to (x, y), or a
// left-button press or release there.
inline void pushMouse(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

}  // namespace displayDemo
