#include "loom/app/Application.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "loom/app/Timer.h"
#include "loom/media/Mixer.h"
#include "loom/text/Font.h"
#include "loom/ui/GameControllers.h"
#include "loom/ui/Mouse.h"
#include "loom/ui/Window.h"
#include "loom/ui/XErrors.h"
#include "vellum/Lib.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/net/SharedObject.h"
#include "vellum/net/FileReference.h"
#include "vellum/net/URLLoader.h"

namespace loom::app {

namespace {

Application* g_current = nullptr;

// SDL turns SIGTERM and SIGINT into its quit event; SIGHUP (the terminal the game was started
// from closed) is a request to end as well and takes the same road: the handler only notes it,
// and the loop quits as at SDL's quit. Installed where SDL installs its own and SIGHUP still
// has its default action (a `nohup` start keeps ignoring it).
volatile std::sig_atomic_t g_hangup = 0;
bool g_hangupInstalled = false;
struct sigaction g_hangupBefore {};

extern "C" void noteHangup(int) { g_hangup = 1; }

void installHangup() {
  if (g_hangupInstalled || SDL_GetHintBoolean(SDL_HINT_NO_SIGNAL_HANDLERS, SDL_FALSE)) return;
  struct sigaction now {};
  if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = noteHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGHUP, &action, &g_hangupBefore) != 0) return;
  g_hangup = 0;
  g_hangupInstalled = true;
}

void uninstallHangup() {
  if (!g_hangupInstalled) return;
  ::sigaction(SIGHUP, &g_hangupBefore, nullptr);
  g_hangupInstalled = false;
}

bool videoDriverIsDummy() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}

bool videoDriverRequested(const char* name) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::strcmp(driver, name) == 0;
}

// Why each driver that shows a real screen could not start, as SDL puts it.
std::string realDriverReasons() {
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0) continue;
    if (SDL_VideoInit(name) == 0) {
      SDL_VideoQuit();
      continue;
    }
    if (!reasons.empty()) reasons += ", ";
    reasons += SDL_GetError();
  }
  return reasons.empty() ? std::string("no video driver") : reasons;
}

// A screen that opens builds its pictures in the frame the last one's were freed: glibc gave
// those pages back (a large block is its own mapping, and the heap's top is trimmed past twice
// that size), so the new pictures fault in fresh zeroed pages, at full screen the dearest part
// of an opening. The freed heap is kept for them instead, up to a few full screens' worth.
void keepFreedPicturesForTheNextScreen() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return true;
  }();
  (void)kept;
#endif
}

}  // namespace

NoDisplayError::NoDisplayError(const std::string& reason)
    : vellum::core::Error("No display available: " + reason +
                          ". Set SDL_VIDEODRIVER=dummy to run without a window.") {}

VELLUM_DEFINE_CLASS(loom::app::Application, "loom.app.Application", vellum::core::Object) {
  c.accessor("window", &Application::get_window);
}

Application::~Application() {
  shutdown();
  if (g_current == this) g_current = nullptr;
}

void Application::init() {
  g_current = this;
}

void Application::failNoDisplay(const std::string& reason) {
  _created = false;
  shutdown();
  throw NoDisplayError(reason);
}

Application* Application::current() {
  return g_current;
}

void Application::create(const Config& config) {
  if (_created) throw vellum::core::Error("The application was already created.");
  _config = config;
  keepFreedPicturesForTheNextScreen();
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    throw vellum::core::Error(std::string("Could not start SDL: ") + SDL_GetError());
  _eventsStarted = true;
  installHangup();
  _created = true;
  // Touch points arrive as touch events only, and the mouse never pretends to be a finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A full-screen window stays up while another window has the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The click that gives the window the focus is the player's click too: the X11 driver drops
  // a press that comes within a few milliseconds of the focus unless told to let it through.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The dummy and offscreen drivers have a pretend display; headless runs have none at all.
  // SDL falls back to offscreen by itself when no real display answers, and running on
  // invisibly then would look like a hang, so that case is an error unless asked for.
  if (!videoDriverIsDummy()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) failNoDisplay(SDL_GetError());
    _videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
      const bool asked = videoDriverRequested(driver);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      _videoStarted = false;
      if (!asked) failNoDisplay(realDriverReasons());
    }
  }
  _headless = !_videoStarted;
  // Events left from an earlier application in this process are not ours.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Nor is what was drawn before this application: its own frames start clean.
  vellum::display::DisplayChange::reset();
  // Controllers are optional: without the layer the game simply sees no gamepads.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    _controllersStarted = true;
    ui::GameControllers::openAll();
  }
  for (const auto& windowConfig : _config.windows)
    _windows.push_back(vellum::core::make<ui::Window>(this, windowConfig, _headless));
  if (_videoStarted) SDL_StartTextInput();
  // Sound is optional too: without a device the mixer runs by the loop's clock, silently.
  media::Mixer::shared().openDevice();
  _lastTimer = vellum::Lib::getTimer();
  _clock = 0;
  _nextFrame = 0;
  _running = true;
}

void Application::shutdown() {
  _taps.clear();
  if (_created) media::Mixer::shared().closeDevice();
  for (auto& window : _windows) window->close();
  _windows.clear();
  if (_controllersStarted) {
    ui::GameControllers::closeAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  _controllersStarted = false;
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  _videoStarted = false;
  if (_eventsStarted) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    uninstallHangup();
  }
  _eventsStarted = false;
}

vellum::core::Ref<ui::Window> Application::get_window() const {
  return _windows.empty() ? nullptr : _windows.front();
}

double Application::frameRate() const {
  return _config.fps;
}

int64_t Application::clock() {
  int32_t now = vellum::Lib::getTimer();
  // Readings wrap at 32 bits; their difference does not.
  _clock += static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(_lastTimer));
  _lastTimer = now;
  return _clock;
}

void Application::start() {
  if (_started) return;
  _started = true;
  _nextFrame = static_cast<double>(clock());
  onStart();
}

int32_t Application::exec() {
  if (!_created) throw vellum::core::Error("The application must be created before it runs.");
  while (update()) {
    double wait = _nextFrame - static_cast<double>(clock());
    if (const int32_t timer = Timer::msUntilNext(); timer >= 0 && timer < wait) wait = timer;
    // One sleep until the next frame or timer is due: the queue's own timed wait wakes again
    // and again while it waits. Input that came meanwhile is read before that frame runs.
    if (wait > 0) SDL_Delay(static_cast<uint32_t>(std::ceil(wait)));
  }
  return _exitCode;
}

bool Application::update() {
  if (!_running) return false;
  start();
  pumpEvents();
  if (!_running) return false;
  serviceTimers();
  double now = static_cast<double>(clock());
  if (now >= _nextFrame) {
    double rate = frameRate();
    double period = 1000.0 / (rate > 0.01 ? rate : 0.01);
    _nextFrame += period;
    // A late frame is not made up for: the next one is a whole period away.
    if (_nextFrame <= now) _nextFrame = now + period;
    runFrame();
  }
  return _running;
}

void Application::runFrames(int32_t count) {
  for (int32_t i = 0; i < count && _running; ++i) {
    start();
    pumpEvents();
    if (!_running) break;
    serviceTimers();
    runFrame();
  }
}

void Application::quit(int32_t exitCode) {
  if (!_running) return;
  _exitCode = exitCode;
  _running = false;
  onExit.dispatch(exitCode);
  // After the listeners, which may still put values into a store.
  vellum::net::SharedObject::flushAll();
  // The saves still being written behind the frames land before the process ends.
  vellum::core::BackgroundWriter::flush();
}

void Application::runFrame() {
  // Sound events of the time since the last frame arrive first.
  media::Mixer::shared().frame(clock());
  // Then the file loads and dialog answers since, so their listeners never run inside the call.
  vellum::net::URLLoader::dispatchPending();
  vellum::net::FileReference::dispatchPending();
  onFrame();
  // A frame in which nothing drawn changed shows what the windows show already; so does one
  // that held its picture, whose marks stay for the next. A few held in a row at the most (a
  // dialog's frame, then the switch its close asked for): something built every frame still
  // shows.
  const bool held = _holdPicture && _heldInARow < MAX_HELD_IN_A_ROW;
  _holdPicture = false;
  _heldInARow = held ? _heldInARow + 1 : 0;
  if (vellum::display::DisplayChange::marked() && !held) {
    ++_composedFrames;
    // By index and with a held reference: a handler may close or add windows, and an idle
    // frame allocates nothing.
    for (size_t i = 0; i < _windows.size(); ++i) {
      vellum::core::Ref<ui::Window> window = _windows[i];
      if (window->get_closed()) continue;
      onRender(*window);
      window->present();
    }
    // After the compose, whose own writes (the frame buffers, its layers) change nothing drawn.
    vellum::display::DisplayChange::clear();
    // Once a frame is shown, the fonts' files are read behind the frames.
    loom::text::Font::readStylesAhead();
  }
  // A tap's press has now been seen by a frame; its release comes with the next one,
  // unless the frame ran no step to see it.
  if (_keepTaps && _keptFrames < MAX_KEPT_FRAMES) {
    ++_keptFrames;
  } else {
    _keptFrames = 0;
    _taps.endFrame();
    ui::GameControllers::endFrame();
  }
  _keepTaps = false;
}

void Application::serviceTimers() {
  // Between frames, so a timer's action never overlaps the frame's own work.
  Timer::serviceAll();
}

void Application::pumpEvents() {
  if (!_eventsStarted) return;
  SDL_Event event;
  // Releases held back from the last frame come before anything newer.
  while (_running && _taps.nextDue(event))
    if (_taps.admit(event)) handleEvent(event);
  while (_running && SDL_PollEvent(&event))
    if (_taps.admit(event)) handleEvent(event);
  // After what came before it, as SDL queues its quit.
  if (_running && g_hangup) {
    g_hangup = 0;
    quit(0);
  }
  // A window another program destroyed is closed as its close button would: the X server
  // still takes the game's other requests, so it ends as at a close, saying why. The last one
  // ends the game first, saving, and is closed after: nothing its closing asks of X stands
  // before the save.
  std::string why;
  if (SDL_Window* lost = ui::XErrors::takeLost(why); lost && _running)
    for (const auto& window : _windows)
      if (window->sdlWindow() == lost && !window->get_closed()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        const bool last = std::none_of(_windows.begin(), _windows.end(), [&](const auto& w) {
          return w != window && !w->get_closed();
        });
        if (last) quit(0);
        onWindowClose(*window);
        break;
      }
}

ui::Window* Application::windowFor(uint32_t windowID) const {
  for (const auto& window : _windows)
    if (window->id() == windowID && !window->get_closed()) return window.get();
  // Headless windows have no id: events go to the first open window.
  for (const auto& window : _windows)
    if (!window->get_closed()) return window.get();
  return nullptr;
}

void Application::onWindowClose(ui::Window& window) {
  window.close();
  bool open =
      std::any_of(_windows.begin(), _windows.end(), [](const auto& w) { return !w->get_closed(); });
  if (!open) quit(0);
}

int32_t Application::touchIdFor(int64_t fingerId, bool allocate) {
  for (const auto& [finger, id] : _touches)
    if (finger == fingerId) return id;
  if (!allocate) return -1;
  int32_t id = 0;
  while (
      std::any_of(_touches.begin(), _touches.end(), [id](const auto& t) { return t.second == id; }))
    ++id;
  _touches.emplace_back(fingerId, id);
  return id;
}

void Application::releaseTouchId(int64_t fingerId) {
  auto it = std::find_if(_touches.begin(), _touches.end(),
                         [fingerId](const auto& t) { return t.first == fingerId; });
  if (it != _touches.end()) _touches.erase(it);
}

void Application::onGameControllerAdded(int32_t deviceIndex) {
  ui::GameControllers::open(deviceIndex);
}

void Application::onGameControllerRemoved(int32_t instanceId) {
  ui::GameControllers::close(instanceId);
}

void Application::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      onGameControllerAdded(event.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      onGameControllerRemoved(event.cdevice.which);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
      // Buttons are sampled each frame; a tap between two samples must still read as down.
      if (auto controller = ui::GameControllers::find(event.cbutton.which))
        controller->notePress(event.cbutton.button);
      return;
    case SDL_QUIT:
      quit(0);
      return;
    case SDL_WINDOWEVENT: {
      ui::Window* window = windowFor(event.window.windowID);
      if (!window) return;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          onWindowActivate(*window);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          onWindowDeactivate(*window);
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // The size the window really has: SDL reports the mode it asked for even where the
          // desktop did not grant it. A headless window has only the event's word.
          const auto [w, h] = window->headless()
                                  ? std::pair{event.window.data1, event.window.data2}
                                  : window->drawableSize();
          if (window->noteSize(w, h))
            onWindowResize(*window, window->get_width(), window->get_height());
          break;
        }
        case SDL_WINDOWEVENT_MOVED:
          window->noteMoved();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          if (const auto& renderer = window->get_renderer()) renderer->invalidate();
          vellum::display::DisplayChange::mark();
          break;
        case SDL_WINDOWEVENT_ENTER:
          onWindowEnter(*window);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          onWindowLeave(*window);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          onWindowClose(*window);
          break;
        default:
          break;
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      ui::Window* window = windowFor(event.key.windowID);
      _modifiers = event.key.keysym.mod;
      if (!window) return;
      if (event.type == SDL_KEYDOWN)
        onKeyDown(*window, event.key.keysym.sym, event.key.keysym.scancode, event.key.keysym.mod,
                  event.key.repeat != 0);
      else
        onKeyUp(*window, event.key.keysym.sym, event.key.keysym.scancode, event.key.keysym.mod);
      return;
    }
    case SDL_TEXTINPUT: {
      ui::Window* window = windowFor(event.text.windowID);
      if (window) onTextInput(*window, std::string(event.text.text));
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      ui::Window* window = windowFor(event.motion.windowID);
      if (window && !ui::Mouse::takeWarpEcho(window, event.motion.x, event.motion.y))
        onMouseMove(*window, event.motion.x, event.motion.y);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      ui::Window* window = windowFor(event.button.windowID);
      if (!window) return;
      int32_t button = event.button.button == SDL_BUTTON_MIDDLE  ? 1
                       : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                 : 0;
      if (event.button.button != SDL_BUTTON_LEFT && button == 0) return;  // extra buttons
      if (event.type == SDL_MOUSEBUTTONDOWN)
        onMouseDown(*window, event.button.x, event.button.y, button);
      else
        onMouseUp(*window, event.button.x, event.button.y, button);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      ui::Window* window = windowFor(event.wheel.windowID);
      if (!window) return;
      double dx = event.wheel.x, dy = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
      onMouseWheel(*window, dx, dy);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      ui::Window* window = windowFor(event.tfinger.windowID);
      if (!window) return;
      // Finger positions are fractions of the window.
      double x = event.tfinger.x * window->get_width();
      double y = event.tfinger.y * window->get_height();
      int64_t finger = static_cast<int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        int32_t known = touchIdFor(finger, false);
        if (known >= 0) {
          onTouchMove(*window, known, x, y);
        } else {
          onTouchStart(*window, touchIdFor(finger, true), x, y);
        }
      } else if (event.type == SDL_FINGERMOTION) {
        int32_t id = touchIdFor(finger, false);
        if (id >= 0) onTouchMove(*window, id, x, y);
      } else {
        int32_t id = touchIdFor(finger, false);
        if (id < 0) return;
        releaseTouchId(finger);
        onTouchEnd(*window, id, x, y);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace loom::app
