#include "loom/ui/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "loom/app/Application.h"
#include "loom/ui/XErrors.h"
#include "vellum/core/Error.h"
#include "vellum/core/LazyLibrary.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Stage.h"

namespace loom::ui {

namespace {

int32_t boundedSize(int32_t v) {
  return std::clamp(v, 1, vellum::display::BitmapData::MAX_DIMENSION);
}

// The window's client size as the X server has it; none off X. Without a window manager SDL
// takes the size it asked for as the one it got, and only the server knows better.
std::optional<std::pair<int32_t, int32_t>> xClientSize(SDL_Window* window) {
  void* display = nullptr;
  unsigned long id = 0;
  if (!XErrors::xWindowOf(window, display, id)) return std::nullopt;
  using GetGeometry = int(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*,
                          unsigned*, unsigned*);
  auto* getGeometry = XErrors::x11().find<GetGeometry>("XGetGeometry");
  if (!getGeometry) return std::nullopt;
  unsigned long root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(display, id, &root, &x, &y, &w, &h, &border, &depth)) return std::nullopt;
  return std::pair{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

// The usable area of the display the window is on (the screen less panels).
std::optional<SDL_Rect> usableBounds(SDL_Window* window) {
  SDL_Rect r;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w < 1 || r.h < 1) return std::nullopt;
  return r;
}

}  // namespace

VELLUM_DEFINE_CLASS(loom::ui::Window, "loom.ui.Window", vellum::core::Object) {
  c.accessor("width", &Window::get_width)
      .accessor("height", &Window::get_height)
      .accessor("x", &Window::get_x)
      .accessor("y", &Window::get_y)
      .accessor("title", &Window::get_title)
      .accessor("fullscreen", &Window::get_fullscreen)
      .accessor("stage", &Window::get_stage)
      .accessor("renderer", &Window::get_renderer)
      .method("resize", &Window::resize)
      .method("move", &Window::move);
}

Window::~Window() {
  close();
}

void Window::init(app::Application* application, const app::WindowConfig& config, bool headless) {
  // A new window shows nothing yet.
  vellum::display::DisplayChange::mark();
  _application = application;
  _config = config;
  _title = config.title;
  _width = boundedSize(config.width);
  _height = boundedSize(config.height);
  _x = config.x.value_or(0);
  _y = config.y.value_or(0);
  _fullscreen = config.fullscreen;
  _windowedWidth = _width, _windowedHeight = _height;
  if (!headless) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = config.x ? *config.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(config.display));
    int y = config.y ? *config.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(config.display));
    _sdlWindow = SDL_CreateWindow(_title.c_str(), x, y, _width, _height, flags);
    if (!_sdlWindow)
      throw vellum::core::Error(std::string("Could not open the window \"") + _title +
                                "\": " + SDL_GetError());
    _id = SDL_GetWindowID(_sdlWindow);
    XErrors::watch(_sdlWindow);
    _centreX = !config.x;
    _centreY = !config.y;
    noteCentred();
    SDL_GetWindowPosition(_sdlWindow, &_keptX, &_keptY);
    _homeX = _keptX, _homeY = _keptY;
    const auto [w, h] = drawableSize();
    _width = boundedSize(w);
    _height = boundedSize(h);
  }
  _renderer = vellum::core::make<graphics::Renderer>(_sdlWindow, config.vsync,
                                                     config.hardware.value_or(false));
}

int32_t Window::get_x() const {
  if (!_sdlWindow) return _x;
  int x = 0;
  SDL_GetWindowPosition(_sdlWindow, &x, nullptr);
  return x;
}

int32_t Window::get_y() const {
  if (!_sdlWindow) return _y;
  int y = 0;
  SDL_GetWindowPosition(_sdlWindow, nullptr, &y);
  return y;
}

std::string Window::set_title(std::string title) {
  _title = std::move(title);
  if (_sdlWindow) SDL_SetWindowTitle(_sdlWindow, _title.c_str());
  return _title;
}

std::pair<int32_t, int32_t> Window::drawableSize() const {
  if (!_sdlWindow) return {_width, _height};
  if (auto real = xClientSize(_sdlWindow)) return *real;
  int w = 0, h = 0;
  SDL_GetWindowSize(_sdlWindow, &w, &h);
  return {w, h};
}

bool Window::enterFullscreen() {
  int x = 0, y = 0;
  SDL_GetWindowPosition(_sdlWindow, &x, &y);
  const auto [w, h] = drawableSize();
  SDL_Rect screen{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
  if (SDL_GetDisplayBounds(display, &screen) != 0) return false;
  if (SDL_GetWindowBordersSize(_sdlWindow, &_frameTop, &_frameLeft, &_frameBottom,
                              &_frameRight) != 0)
    _frameTop = _frameLeft = _frameBottom = _frameRight = 0;
  if (SDL_SetWindowFullscreen(_sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  // A window manager gives the window the screen a moment later; without one it stays.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(FULLSCREEN_WAIT_MS);
  for (;;) {
    if (drawableSize() == std::pair{screen.w, screen.h}) {
      _windowedWidth = w, _windowedHeight = h;
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  SDL_SetWindowFullscreen(_sdlWindow, 0);
  SDL_SetWindowSize(_sdlWindow, w, h);
  SDL_SetWindowPosition(_sdlWindow, x, y);
  return false;
}

bool Window::leaveFullscreen() {
  SDL_Rect screen{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
  // SDL gives back the size last set, which may be the screen's (the game sizes its full
  // screen to it): the window, with its frame, would be larger than the screen until the size
  // wanted next is set. It comes back at that size kept on the usable area.
  int32_t w = _windowedWidth, h = _windowedHeight;
  if (const auto area = usableBounds(_sdlWindow)) {
    w = std::min(w, area->w - _frameLeft - _frameRight);
    h = std::min(h, area->h - _frameTop - _frameBottom);
  }
  if (w > 0 && h > 0) SDL_SetWindowSize(_sdlWindow, w, h);
  if (SDL_SetWindowFullscreen(_sdlWindow, 0) != 0) return false;
  if (SDL_GetDisplayBounds(display, &screen) != 0) return true;
  // A window manager gives the window back its place a moment later; until SDL has heard
  // where, a resize would keep on the screen a window that is not there.
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(LEAVE_FULLSCREEN_WAIT_MS);
  for (;;) {
    SDL_PumpEvents();
    int w = 0, h = 0, top = 0, left = 0;
    SDL_GetWindowSize(_sdlWindow, &w, &h);
    if (SDL_GetWindowBordersSize(_sdlWindow, &top, &left, nullptr, nullptr) != 0)
      top = _frameTop, left = _frameLeft;
    if (drawableSize() != std::pair{screen.w, screen.h} && std::pair{w, h} == drawableSize() &&
        top == _frameTop && left == _frameLeft)
      break;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool Window::set_fullscreen(bool v) {
  if (v == _fullscreen) return v;
  if (_sdlWindow && (v ? !enterFullscreen() : !leaveFullscreen()))
    return _fullscreen;
  _fullscreen = v;
  if (!_sdlWindow && v) _windowedWidth = _width, _windowedHeight = _height;
  if (_application) _application->onWindowFullscreen(*this, v);
  auto [w, h] = std::pair{_windowedWidth, _windowedHeight};
  if (_sdlWindow) std::tie(w, h) = drawableSize();
  if ((_sdlWindow || !v) && noteSize(w, h) && _application)
    _application->onWindowResize(*this, _width, _height);
  return _fullscreen;
}

void Window::resize(int32_t width, int32_t height) {
  if (_sdlWindow) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_sdlWindow, &x, &y);
    // Moved by someone since it was centred: it keeps its corner. Full screen's corner is no
    // move of the window's.
    if (!_fullscreen && !framedSinceCentred(x, true)) _centreX = false;
    if (!_fullscreen && !framedSinceCentred(y, false)) _centreY = false;
    // Elsewhere than where the game last kept it on the screen: that is where it stands now.
    if (!_fullscreen && (x != _keptX || y != _keptY)) _homeX = x, _homeY = y;
    // In full screen the size is the one to leave it at, kept only when it fits on the screen
    // as a window with its frame (the full screen's own size does not): handed to SDL, a
    // size that does not would show so out of full screen.
    const bool kept = !_fullscreen || fitsAsWindow(width, height);
    if (kept) SDL_SetWindowSize(_sdlWindow, boundedSize(width), boundedSize(height));
    if (kept && _fullscreen)
      _windowedWidth = boundedSize(width), _windowedHeight = boundedSize(height);
    if ((_centreX || _centreY) && !_fullscreen) {
      const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
      const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
      SDL_SetWindowPosition(_sdlWindow, _centreX ? centred : _homeX, _centreY ? centred : _homeY);
      noteCentred();
    } else if (!_fullscreen && (x != _homeX || y != _homeY)) {
      // Pushed aside for a larger size before: a size that fits there again goes back.
      SDL_SetWindowPosition(_sdlWindow, _homeX, _homeY);
    }
    if (!_fullscreen) {
      keepOnScreen();
      SDL_GetWindowPosition(_sdlWindow, &_keptX, &_keptY);
      if (_centreX) _homeX = _keptX;
      if (_centreY) _homeY = _keptY;
    }
    std::tie(width, height) = drawableSize();
  } else if (_fullscreen) {
    _windowedWidth = boundedSize(width), _windowedHeight = boundedSize(height);
    return;
  }
  if (noteSize(width, height) && _application) _application->onWindowResize(*this, _width, _height);
}

void Window::move(int32_t x, int32_t y) {
  _x = x, _y = y;
  _centreX = _centreY = false;
  if (!_sdlWindow) return;
  SDL_SetWindowPosition(_sdlWindow, x, y);
  if (_fullscreen) return;
  keepOnScreen();
  SDL_GetWindowPosition(_sdlWindow, &_keptX, &_keptY);
  _homeX = _keptX, _homeY = _keptY;
}

bool Window::fitsAsWindow(int32_t width, int32_t height) const {
  const auto area = usableBounds(_sdlWindow);
  if (!area) return true;
  // The whole area is the full screen's size, which no framed window fits, even when the
  // frame was not known yet.
  if (width >= area->w && height >= area->h) return false;
  return width + _frameLeft + _frameRight <= area->w &&
         height + _frameTop + _frameBottom <= area->h;
}

void Window::keepOnScreen() {
  const auto area = usableBounds(_sdlWindow);
  if (!area) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(_sdlWindow, &x, &y);
  SDL_GetWindowSize(_sdlWindow, &w, &h);
  // The top left corner stays on the area when the window is larger than it.
  const int nx = std::max(area->x, std::min(x, area->x + area->w - w));
  const int ny = std::max(area->y, std::min(y, area->y + area->h - h));
  if (nx == x && ny == y) return;
  SDL_SetWindowPosition(_sdlWindow, nx, ny);
  if (_centreX || _centreY) noteCentred();
}

bool Window::framedSinceCentred(int32_t at, bool horizontal) const {
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(_sdlWindow, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  const int frame = horizontal ? left : top;
  const int noted = horizontal ? _centredX : _centredY;
  const int notedFrame = horizontal ? _centredLeft : _centredTop;
  // Where it was centred, or shifted since by the frame the window manager put around it (SDL
  // places the client and the window manager the frame at that place): no move.
  if (at == noted || at == noted + frame - notedFrame) return true;
  const auto centre = centredCorner();
  return centre && frame && at == (horizontal ? centre->first : centre->second) + frame;
}

std::optional<std::pair<int32_t, int32_t>> Window::centredCorner() const {
  SDL_Rect screen{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
  if (SDL_GetDisplayBounds(display, &screen) != 0) return std::nullopt;
  int w = 0, h = 0;
  SDL_GetWindowSize(_sdlWindow, &w, &h);
  // SDL's own rule for a centred window.
  return std::pair{screen.x + (screen.w - w) / 2, screen.y + (screen.h - h) / 2};
}

void Window::noteMoved() {
  if (!_sdlWindow || _fullscreen || !(_centreX || _centreY)) return;
  int x = 0, y = 0, top = 0, left = 0;
  SDL_GetWindowPosition(_sdlWindow, &x, &y);
  if (SDL_GetWindowBordersSize(_sdlWindow, &top, &left, nullptr, nullptr) != 0) return;
  const auto centre = centredCorner();
  if (!centre || (!top && !left)) return;
  // Centred before the window manager framed it (a new window): the frame came at the place
  // SDL gave the client and pushed the client off the centre, which it takes again.
  const bool pushedX = _centreX && x == centre->first + left;
  const bool pushedY = _centreY && y == centre->second + top;
  if (!pushedX && !pushedY) return;
  if ((_centreX && !pushedX && x != centre->first) || (_centreY && !pushedY && y != centre->second))
    return;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
  const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  SDL_SetWindowPosition(_sdlWindow, _centreX ? centred : x, _centreY ? centred : y);
  noteCentred();
  keepOnScreen();
  SDL_GetWindowPosition(_sdlWindow, &_keptX, &_keptY);
  if (_centreX) _homeX = _keptX;
  if (_centreY) _homeY = _keptY;
}

void Window::noteCentred() {
  if (!_sdlWindow) return;
  SDL_GetWindowPosition(_sdlWindow, &_centredX, &_centredY);
  if (SDL_GetWindowBordersSize(_sdlWindow, &_centredTop, &_centredLeft, nullptr, nullptr) != 0)
    _centredTop = _centredLeft = 0;
}

bool Window::noteSize(int32_t width, int32_t height) {
  width = boundedSize(width);
  height = boundedSize(height);
  if (width == _width && height == _height) return false;
  vellum::display::DisplayChange::mark();
  _width = width;
  _height = height;
  return true;
}

const vellum::core::Ref<vellum::display::BitmapData>& Window::frameBuffer() {
  if (!_frameBuffer || _frameBuffer->width() != _width || _frameBuffer->height() != _height)
    _frameBuffer =
        vellum::core::make<vellum::display::BitmapData>(_width, _height, false, 0xFF000000u);
  return _frameBuffer;
}

void Window::present() {
  if (_renderer && _frameBuffer) _renderer->present(*_frameBuffer);
}

void Window::close() {
  if (_renderer) _renderer->destroy();
  if (_sdlWindow) {
    XErrors::closing(_sdlWindow);
    SDL_DestroyWindow(_sdlWindow);
    XErrors::forget(_sdlWindow);
  }
  _sdlWindow = nullptr;
  _id = 0;
  _closed = true;
}

}  // namespace loom::ui
