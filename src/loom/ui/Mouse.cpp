#include "loom/ui/Mouse.h"

#include <SDL.h>

#include "loom/app/Application.h"
#include "loom/ui/Window.h"

namespace loom::ui {

bool Mouse::_hidden = false;
std::vector<Mouse::Warp> Mouse::_recorded;
std::vector<Mouse::Echo> Mouse::_echoes;

namespace {
// How long the system may take to report a warp.
constexpr uint32_t ECHO_MS = 1000;
}  // namespace

void Mouse::expectWarpEcho(const Window* window, int32_t x, int32_t y) {
  if (_echoes.size() >= MAX_ECHOES) _echoes.erase(_echoes.begin());
  _echoes.push_back({window, x, y, SDL_GetTicks()});
}

bool Mouse::takeWarpEcho(const Window* window, int32_t x, int32_t y) {
  const uint32_t now = SDL_GetTicks();
  std::erase_if(_echoes, [&](const Echo& e) { return now - e.at > ECHO_MS; });
  for (size_t i = 0; i < _echoes.size(); ++i) {
    const Echo& e = _echoes[i];
    if (e.window != window || e.x != x || e.y != y) continue;
    _echoes.erase(_echoes.begin(), _echoes.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return true;
  }
  return false;
}

std::vector<Mouse::Warp> Mouse::takeRecordedWarps() {
  std::vector<Warp> out;
  out.swap(_recorded);
  return out;
}

void Mouse::warp(int32_t x, int32_t y, Window* window) {
  // Recorded whether a window takes it or not: a run with a headless window (a test) sees the
  // warps a desktop would have made.
  if (_recorded.size() >= MAX_RECORDED) _recorded.erase(_recorded.begin());
  _recorded.push_back({x, y});
  moveTo(x, y, window);
}

void Mouse::moveTo(int32_t x, int32_t y, Window* window) {
  if (!window) {
    // A desktop point: headless, it lands in the first window at the window's position.
    auto* app = app::Application::current();
    Window* first = app ? app->get_window().get() : nullptr;
    if (!first) return;
    if (first->headless()) {
      moveTo(x - first->get_x(), y - first->get_y(), first);
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
      SDL_WarpMouseGlobal(x, y);
      expectWarpEcho(first, x - first->get_x(), y - first->get_y());
      // The system tells of the move a frame or more later: a press in this very step must
      // find the pointer where it was sent.
      app->onMouseMove(*first, x - first->get_x(), y - first->get_y());
    }
    return;
  }
  if (window->sdlWindow()) {
    SDL_WarpMouseInWindow(window->sdlWindow(), x, y);
    expectWarpEcho(window, x, y);
  }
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
