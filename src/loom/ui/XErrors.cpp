#include "loom/ui/XErrors.h"

#include <SDL.h>
// Without Xlib's header, as the window's own source (its macros would reach the sources
// compiled with this one).
#undef SDL_VIDEO_DRIVER_X11
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "loom/app/Application.h"
#include "vellum/core/BackgroundWriter.h"
#include "vellum/core/LazyLibrary.h"

namespace loom::ui {

namespace {

// Xlib's error event as its ABI lays it out (XErrorEvent).
struct XErrorReport {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
constexpr unsigned char X_BAD_WINDOW = 3;
constexpr unsigned char X_BAD_DRAWABLE = 9;
// GLX's own errors about a window or drawable, from the extension's first error number: its
// bad drawable, current window, current drawable and window.
constexpr int GLX_GONE_WINDOW_ERRORS[] = {2, 5, 11, 12};

using XErrorHandler = int (*)(void*, XErrorReport*);
using XSetErrorHandlerFn = XErrorHandler(XErrorHandler);
using XIOErrorHandler = int (*)(void*);
using XSetIOErrorHandlerFn = XIOErrorHandler(XIOErrorHandler);
using XSyncFn = int(void*, int);
using XGetGeometryFn = int(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*,
                           unsigned*, unsigned*);
using XPutBackEventFn = int(void*, void*);
using XQueryExtensionFn = int(void*, const char*, int*, int*, int*);

// Xlib's UnmapNotify as its ABI lays it out (XUnmapEvent), in an event's whole size (XEvent).
struct XUnmapReport {
  int type;
  unsigned long serial;
  int send_event;
  void* display;
  unsigned long event;
  unsigned long window;
  int from_configure;
};
union XEventRoom {
  XUnmapReport unmap;
  long pad[24];
};
constexpr int X_UNMAP_NOTIFY = 18;

struct Watched {
  SDL_Window* window;
  void* display;
  unsigned long id;
  // Being destroyed: SDL's window is no longer asked.
  bool closing = false;
  // A request on it failed as on a window that is no more.
  bool gone = false;
};

// The handler runs on the thread that made the request, inside Xlib: the main thread.
std::vector<Watched> g_xWatched;
XErrorHandler g_xBefore = nullptr;
XIOErrorHandler g_xIOBefore = nullptr;
bool g_xInstalled = false;
SDL_Window* g_xLost = nullptr;
unsigned char g_xLostCode = 0;
// A request about some other window failed as one about a gone window does (SDL's own, on the
// window manager's frame or a stale id, as full screen's XTranslateCoordinates): the loop asks
// whether the game's windows still stand.
bool g_xSuspect = false;
// GLX's first error number on the game's display; none without the extension.
int g_glxFirstError = -1;
// The other errors already told, each once.
std::vector<std::pair<unsigned char, unsigned char>> g_xTold;

bool aboutAGoneWindow(const XErrorReport& e) {
  if (e.error_code == X_BAD_WINDOW || e.error_code == X_BAD_DRAWABLE) return true;
  return g_glxFirstError > 0 &&
         std::any_of(std::begin(GLX_GONE_WINDOW_ERRORS), std::end(GLX_GONE_WINDOW_ERRORS),
                     [&](int n) { return e.error_code == g_glxFirstError + n; });
}

int onXError(void* display, XErrorReport* e) {
  if (!e) return 0;
  if (aboutAGoneWindow(*e)) {
    for (Watched& w : g_xWatched) {
      // SDL makes the X window anew for some changes of mode: its id now.
      void* now = nullptr;
      unsigned long id = 0;
      if (!w.closing && XErrors::xWindowOf(w.window, now, id)) w.id = id;
      if (w.display != display || w.id != e->resourceid) continue;
      if (!w.closing) w.gone = true;
      if (!g_xLost && !w.closing) {
        g_xLost = w.window;
        g_xLostCode = e->error_code;
      }
      return 0;
    }
    // Whichever request meets the missing window first, its failure ends nothing here.
    g_xSuspect = true;
    return 0;
  }
  // Xlib's own handler, and SDL's before it, would end the game with exit 1 and nothing saved:
  // a request the server refused is told, once a kind, and the game goes on.
  const std::pair kind{e->error_code, e->request_code};
  if (std::find(g_xTold.begin(), g_xTold.end(), kind) == g_xTold.end()) {
    g_xTold.push_back(kind);
    std::fprintf(stderr,
                 "the X server refused a request of the game's (error %d, request %d): the game"
                 " goes on\n",
                 e->error_code, e->request_code);
    std::fflush(stderr);
  }
  return 0;
}

// Asks the server for the window: one that is gone fails, and the handler notes it.
bool stands(const Watched& w) {
  if (w.gone) return false;
  auto* getGeometry = XErrors::x11().find<XGetGeometryFn>("XGetGeometry");
  auto* sync = XErrors::x11().find<XSyncFn>("XSync");
  if (!getGeometry || !sync) return true;
  unsigned long root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  getGeometry(w.display, w.id, &root, &x, &y, &width, &height, &border, &depth);
  sync(w.display, 0);
  return !w.gone;
}

// SDL hides a window it destroys and, when it takes it for shown, waits for the server's word
// that it is unmapped; a window already gone sent that word when it went, and SDL may have read
// it, so the wait would never end. SDL hears it again, and takes the window as hidden.
void unmappedForSDL(const Watched& w) {
  auto* putBack = XErrors::x11().find<XPutBackEventFn>("XPutBackEvent");
  if (!putBack) return;
  const auto unmapped = [&] {
    XEventRoom event{};
    event.unmap.type = X_UNMAP_NOTIFY;
    event.unmap.display = w.display;
    event.unmap.event = w.id;
    event.unmap.window = w.id;
    putBack(w.display, &event);
  };
  unmapped();
  SDL_PumpEvents();
  // Still taken for shown: the word waits in the queue where the wait finds it at once.
  if (SDL_GetWindowFlags(w.window) & SDL_WINDOW_SHOWN) unmapped();
}

// The display's connection is gone (the X server ended): Xlib ends the program once this
// returns, so the game ends here, as at the window's close: the screen in play saves (files
// need no display; what asks the display gets nothing more from it) and the exit is 0.
int onXDisplayLost(void*) {
  static bool once = false;
  if (once) std::_Exit(1);
  once = true;
  std::fputs(
      "the game's display was lost (the X server ended or its connection broke): it ends"
      " as at the window's close, saving first\n",
      stderr);
  std::fflush(stderr);
  int32_t code = 0;
  if (auto* application = app::Application::current()) {
    application->quit(0);
    code = application->exitCode();
  }
  vellum::core::BackgroundWriter::flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

void XErrors::watch(SDL_Window* window) {
  void* display = nullptr;
  unsigned long id = 0;
  if (!xWindowOf(window, display, id)) return;
  auto* setHandler = XErrors::x11().find<XSetErrorHandlerFn>("XSetErrorHandler");
  if (!setHandler) return;
  if (!g_xInstalled) {
    // After SDL's own, which it put in as its video started.
    g_xBefore = setHandler(onXError);
    if (auto* setIOHandler = XErrors::x11().find<XSetIOErrorHandlerFn>("XSetIOErrorHandler"))
      g_xIOBefore = setIOHandler(onXDisplayLost);
    g_xInstalled = true;
    int major = 0, firstEvent = 0, firstError = 0;
    auto* query = XErrors::x11().find<XQueryExtensionFn>("XQueryExtension");
    g_glxFirstError =
        query && query(display, "GLX", &major, &firstEvent, &firstError) ? firstError : -1;
  }
  g_xWatched.push_back({window, display, id});
}

void XErrors::closing(SDL_Window* window) {
  for (size_t i = 0; i < g_xWatched.size(); ++i) {
    if (g_xWatched[i].window != window || g_xWatched[i].closing) continue;
    void* display = nullptr;
    unsigned long id = 0;
    if (xWindowOf(window, display, id)) g_xWatched[i].id = id;
    // Gone since it was last asked, whatever asked last.
    if (!stands(g_xWatched[i])) unmappedForSDL(g_xWatched[i]);
    g_xWatched[i].closing = true;
  }
}

void XErrors::forget(SDL_Window* window) {
  auto it = std::find_if(g_xWatched.begin(), g_xWatched.end(),
                         [window](const Watched& w) { return w.window == window; });
  if (it == g_xWatched.end()) return;
  // The errors the window's destruction brought come in before it is no longer known.
  if (auto* sync = XErrors::x11().find<XSyncFn>("XSync")) sync(it->display, 0);
  g_xWatched.erase(it);
  if (g_xLost == window) g_xLost = nullptr;
  if (!g_xWatched.empty() || !g_xInstalled) return;
  if (auto* setHandler = XErrors::x11().find<XSetErrorHandlerFn>("XSetErrorHandler")) {
    // Only our own is taken away: one put in after it stays.
    const XErrorHandler now = setHandler(g_xBefore);
    if (now != onXError) setHandler(now);
  }
  if (auto* setIOHandler = XErrors::x11().find<XSetIOErrorHandlerFn>("XSetIOErrorHandler")) {
    const XIOErrorHandler now = setIOHandler(g_xIOBefore);
    if (now != onXDisplayLost) setIOHandler(now);
  }
  g_xIOBefore = nullptr;
  g_xBefore = nullptr;
  g_xInstalled = false;
  g_xSuspect = false;
  g_xTold.clear();
  g_glxFirstError = -1;
}

vellum::core::LazyLibrary& XErrors::x11() {
  static vellum::core::LazyLibrary library("libX11.so.6");
  return library;
}

bool XErrors::xWindowOf(SDL_Window* window, void*& display, unsigned long& id) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // The X member of the union: the connection, then the window's id (an XID).
  std::memcpy(&display, info.info.dummy, sizeof display);
  std::memcpy(&id, info.info.dummy + sizeof display, sizeof id);
  return display && id;
}

unsigned long XErrors::idOf(SDL_Window* window) {
  void* display = nullptr;
  unsigned long id = 0;
  return xWindowOf(window, display, id) ? id : 0;
}

SDL_Window* XErrors::takeLost(std::string& why) {
  if (!g_xLost && g_xSuspect) {
    g_xSuspect = false;
    for (size_t i = 0; i < g_xWatched.size() && !g_xLost; ++i)
      if (!g_xWatched[i].closing) (void)stands(g_xWatched[i]);
  }
  SDL_Window* lost = g_xLost;
  if (!lost) return nullptr;
  g_xLost = nullptr;
  why = std::string("the game's window was destroyed by another program (X's ") +
        (g_xLostCode == X_BAD_WINDOW ? "BadWindow" : "BadDrawable") +
        "): it ends as at the window's close, saving first";
  return lost;
}

}  // namespace loom::ui
