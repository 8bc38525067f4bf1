#include "loom/ui/Mouse.h"

#include <SDL.h>

#include "loom/app/Application.h"
#include "loom/ui/Window.h"

namespace loom::ui {

bool Mouse::_hidden = false;
std::vector<Mouse::Warp> Mouse::_recorded;

std::vector<Mouse::Warp> Mouse::takeRecordedWarps() {
  std::vector<Warp> out;
  out.swap(_recorded);
  return out;
}

void Mouse::warp(int32_t x, int32_t y, Window* window) {
  if (!window) {
    // A desktop point: headless, it lands in the first window at the window's position.
    auto* app = app::Application::current();
    Window* first = app ? app->get_window().get() : nullptr;
    if (!first) {
      if (_recorded.size() >= MAX_RECORDED) _recorded.erase(_recorded.begin());
      _recorded.push_back({x, y});
    } else if (first->headless()) {
      warp(x - first->get_x(), y - first->get_y(), first);
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_WarpMouseGlobal(x, y);
      // The system tells of the move a frame or more later: a press in this very step must
      // find the pointer where it was sent.
      app->onMouseMove(*first, x - first->get_x(), y - first->get_y());
    }
    return;
  }
  if (window->sdlWindow()) SDL_WarpMouseInWindow(window->sdlWindow(), x, y);
  if (auto* app = window->get_application()) app->onMouseMove(*window, x, y);
}

void Mouse::show() {
  _hidden = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void Mouse::hide() {
  _hidden = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

bool Mouse::get_visible() {
  return !_hidden;
}

}  // namespace loom::ui
