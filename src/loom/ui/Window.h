#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "loom/app/WindowConfig.h"
#include "loom/graphics/Renderer.h"
#include "vellum/core/Object.h"

struct SDL_Window;

namespace vellum::display {
class BitmapData;
class Stage;
}  // namespace vellum::display

namespace loom::app {
class Application;
}

namespace loom::ui {

// One window of the application and the frame buffer it shows. Without a display
// (headless: SDL's dummy video driver, or no video at all) the window has no screen
// surface; everything else, the size, the stage and the frame buffer, behaves the same.
class Window : public vellum::core::Object {
  VELLUM_CLASS(Window)
 public:
  ~Window() override;
  // Opens the window when `headless` is false. Raises the system's error when SDL cannot.
  void init(app::Application* application, const app::WindowConfig& config, bool headless);

  app::Application* get_application() const { return _application; }
  const app::WindowConfig& get_config() const { return _config; }
  bool headless() const { return _sdlWindow == nullptr; }
  // SDL's id for the window's events; 0 when headless.
  uint32_t id() const { return _id; }
  SDL_Window* sdlWindow() const { return _sdlWindow; }

  // The client size in pixels.
  int32_t get_width() const { return _width; }
  int32_t get_height() const { return _height; }
  // The window's position on the desktop (0, 0 when headless or unplaced).
  int32_t get_x() const;
  int32_t get_y() const;
  const std::string& get_title() const { return _title; }
  std::string set_title(std::string title);
  bool get_fullscreen() const { return _fullscreen; }
  // Enters or leaves full screen (the desktop's size), reporting the change and the new
  // size to the application; returns the mode the window is in, which is the old one when the
  // system refused. Full screen counts as entered only once the window has the screen's size:
  // a desktop without a window manager leaves it as it was while SDL reports the mode it
  // asked for, and the window then goes back to its size and place. Headless, the mode
  // changes and the size stays.
  bool set_fullscreen(bool v);
  // How long a window manager may take to give the window the screen.
  static constexpr int FULLSCREEN_WAIT_MS = 1500;
  // How long it may take to give the window back its place and size out of full screen: the
  // wait ends once it has, and a size or place set before lands under the one it restores
  // (a busy machine can starve the window manager for seconds).
  static constexpr int LEAVE_FULLSCREEN_WAIT_MS = 6000;
  // The client size the desktop really gave the window (SDL's own idea when it cannot be
  // asked); the size when headless.
  std::pair<int32_t, int32_t> drawableSize() const;

  // Changes the client size; the application hears of it as a resize. A window the system
  // centred (no position configured) and nobody has moved since is centred again; one that
  // would then reach past the screen's usable area moves back onto it, and back where it stood
  // before once a later size fits there. In full screen the size is kept for leaving it, as
  // SDL keeps it, and the window stays as it is.
  void resize(int32_t width, int32_t height);
  // Places the window, kept on the screen's usable area as far as it fits.
  void move(int32_t x, int32_t y);

  const vellum::core::Ref<graphics::Renderer>& get_renderer() const { return _renderer; }
  // The display list shown in this window; set by the display-list application.
  const vellum::core::Ref<vellum::display::Stage>& get_stage() const { return _stage; }
  void set_stage(const vellum::core::Ref<vellum::display::Stage>& stage) { _stage = stage; }

  // The picture of the current frame, the client size, opaque. Composed each frame and then
  // presented.
  const vellum::core::Ref<vellum::display::BitmapData>& frameBuffer();
  void present();

  // Closes the screen window; the object stays usable headless. Safe twice.
  void close();
  bool get_closed() const { return _closed; }

  // For the application: SDL reported a new size or mode; returns whether the size changed.
  bool noteSize(int32_t width, int32_t height);
  void noteFullscreen(bool v) { _fullscreen = v; }
  // SDL reported a new place: a centred window the window manager has just framed, which
  // pushes it off the centre by the frame, is centred again (the frame is no move).
  void noteMoved();

 private:
  app::Application* _application = nullptr;
  app::WindowConfig _config;
  SDL_Window* _sdlWindow = nullptr;
  uint32_t _id = 0;
  int32_t _width = 0;
  int32_t _height = 0;
  int32_t _x = 0;
  int32_t _y = 0;
  std::string _title;
  bool _fullscreen = false;
  bool _closed = false;
  // The size asked for while in full screen (the one before it, else), taken on leaving it.
  int32_t _windowedWidth = 0;
  int32_t _windowedHeight = 0;
  // The window manager's frame before full screen, awaited on leaving it (its top and left: a
  // place set before it is back lands off by the frame) and kept on the screen with it.
  int _frameTop = 0, _frameLeft = 0, _frameBottom = 0, _frameRight = 0;
  // Per axis: the window stands where it was last centred, so a resize centres it again.
  bool _centreX = false;
  bool _centreY = false;
  int32_t _centredX = 0;
  int32_t _centredY = 0;
  // The frame's top and left when it was centred (none yet at the start).
  int _centredTop = 0, _centredLeft = 0;
  // Where the game last kept the window on the screen, and where it stood before a size too
  // large for that place pushed it aside (the player's or the system's place for it).
  int32_t _keptX = 0, _keptY = 0;
  int32_t _homeX = 0, _homeY = 0;
  void noteCentred();
  // Whether the client's corner on one axis is where it was centred, give or take a frame
  // the window manager put around it since.
  bool framedSinceCentred(int32_t at, bool horizontal) const;
  // The client's corner SDL gives a window of its size centred on its screen.
  std::optional<std::pair<int32_t, int32_t>> centredCorner() const;
  bool enterFullscreen();
  bool leaveFullscreen();
  // Whether the client size with the frame fits on the usable area of the window's screen
  // (yes when that area is not known).
  bool fitsAsWindow(int32_t width, int32_t height) const;
  void keepOnScreen();
  vellum::core::Ref<graphics::Renderer> _renderer;
  vellum::core::Ref<vellum::display::Stage> _stage;
  vellum::core::Ref<vellum::display::BitmapData> _frameBuffer;
};

}  // namespace loom::ui
