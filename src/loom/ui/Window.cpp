#include "loom/ui/Window.h"

#include <SDL.h>

#include <algorithm>

#include "loom/app/Application.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Stage.h"

namespace loom::ui {

namespace {

int32_t boundedSize(int32_t v) {
  return std::clamp(v, 1, vellum::display::BitmapData::MAX_DIMENSION);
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
    _centreX = !config.x;
    _centreY = !config.y;
    noteCentred();
    int w = 0, h = 0;
    SDL_GetWindowSize(_sdlWindow, &w, &h);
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

bool Window::set_fullscreen(bool v) {
  if (v == _fullscreen) return v;
  if (_sdlWindow && SDL_SetWindowFullscreen(_sdlWindow, v ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    return _fullscreen;
  _fullscreen = v;
  if (!_sdlWindow && v) _windowedWidth = _width, _windowedHeight = _height;
  if (_application) _application->onWindowFullscreen(*this, v);
  int w = _windowedWidth, h = _windowedHeight;
  if (_sdlWindow) SDL_GetWindowSize(_sdlWindow, &w, &h);
  if ((_sdlWindow || !v) && noteSize(w, h) && _application)
    _application->onWindowResize(*this, _width, _height);
  return _fullscreen;
}

void Window::resize(int32_t width, int32_t height) {
  if (_sdlWindow) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_sdlWindow, &x, &y);
    // Moved by someone since it was centred: it keeps its corner.
    if (x != _centredX) _centreX = false;
    if (y != _centredY) _centreY = false;
    SDL_SetWindowSize(_sdlWindow, boundedSize(width), boundedSize(height));
    if ((_centreX || _centreY) && !_fullscreen) {
      const int display = std::max(0, SDL_GetWindowDisplayIndex(_sdlWindow));
      const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
      SDL_SetWindowPosition(_sdlWindow, _centreX ? centred : x, _centreY ? centred : y);
      noteCentred();
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(_sdlWindow, &w, &h);
    width = w, height = h;
  } else if (_fullscreen) {
    _windowedWidth = boundedSize(width), _windowedHeight = boundedSize(height);
    return;
  }
  if (noteSize(width, height) && _application) _application->onWindowResize(*this, _width, _height);
}

void Window::move(int32_t x, int32_t y) {
  _x = x, _y = y;
  _centreX = _centreY = false;
  if (_sdlWindow) SDL_SetWindowPosition(_sdlWindow, x, y);
}

void Window::noteCentred() {
  if (_sdlWindow) SDL_GetWindowPosition(_sdlWindow, &_centredX, &_centredY);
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
  if (_sdlWindow) SDL_DestroyWindow(_sdlWindow);
  _sdlWindow = nullptr;
  _id = 0;
  _closed = true;
}

}  // namespace loom::ui
